// A drawing surface: an opaque 32-bit pixel buffer (0x00RRGGBB). All drawing in
// the program is opaque rectangle copying between surfaces, plus a few fills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quill {

using Pixel = uint32_t;

constexpr Pixel Rgb(int r, int g, int b) {
  return (static_cast<Pixel>(r & 0xFF) << 16) | (static_cast<Pixel>(g & 0xFF) << 8) |
         static_cast<Pixel>(b & 0xFF);
}
constexpr int RedOf(Pixel p) {
  return static_cast<int>((p >> 16) & 0xFF);
}
constexpr int GreenOf(Pixel p) {
  return static_cast<int>((p >> 8) & 0xFF);
}
constexpr int BlueOf(Pixel p) {
  return static_cast<int>(p & 0xFF);
}

// Left, top, width, height. Hit when X <= px < X + W and Y <= py < Y + H.
struct Rect {
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
  constexpr int Right() const { return X + W; }
  constexpr int Bottom() const { return Y + H; }
  constexpr bool Contains(int px, int py) const {
    return X <= px && px < X + W && Y <= py && py < Y + H;
  }
  constexpr bool Empty() const { return W <= 0 || H <= 0; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, Pixel fill = 0);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  // Resizes, keeping the pixels that still fit; new pixels are black.
  void Resize(int width, int height);

  Pixel Get(int x, int y) const;    // 0 outside
  void Set(int x, int y, Pixel p);  // ignored outside
  const Pixel* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  Pixel* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const std::vector<Pixel>& Pixels() const { return pixels_; }

  // Opaque copy of src's rectangle to (dx, dy), clipped on both sides.
  void Copy(const Surface& src, const Rect& from, int dx, int dy);
  // Copy with equal-sized rectangles, the program's usual form.
  void Copy(const Surface& src, const Rect& from, const Rect& to) { Copy(src, from, to.X, to.Y); }
  void CopyWhole(const Surface& src, int dx, int dy) {
    Copy(src, Rect{0, 0, src.Width(), src.Height()}, dx, dy);
  }
  void Fill(const Rect& r, Pixel p);
  void FillAll(Pixel p) { Fill(Rect{0, 0, width_, height_}, p); }
  // One-pixel outline of the rectangle.
  void Frame(const Rect& r, Pixel p);
  // Line from (x0, y0) to (x1, y1), end point excluded, as a canvas draws it.
  void Line(int x0, int y0, int x1, int y1, Pixel p);
  // Stretches rows [fromTop, fromBottom) of the column band over [toTop, toBottom).
  void StretchRows(const Rect& columns, int fromTop, int fromBottom, int toTop, int toBottom);

  bool SameSizeAs(const Surface& o) const { return width_ == o.width_ && height_ == o.height_; }
  friend bool operator==(const Surface& a, const Surface& b) {
    return a.width_ == b.width_ && a.height_ == b.height_ && a.pixels_ == b.pixels_;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
};

// Clips a copy of `from` placed at (dx, dy) to both surfaces; false if nothing is left.
bool ClipCopy(int srcW, int srcH, int dstW, int dstH, Rect& from, int& dx, int& dy);

}  // namespace quill
