/*
 * Does the pixel work of the drawing surfaces: resizing, copying, filling, lines and vertical
 * stretching. Pixels lie row after row without padding, and Row does no bounds check, so whatever
 * uses it must clip first. Copy does so through ClipCopy, Fill and StretchRows by themselves,
 * while Frame relies on Fill and Line on Set.
 */
#include "render/Surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace quill {

Surface::Surface(int width, int height, Pixel fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

void Surface::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  std::vector<Pixel> next(static_cast<size_t>(width) * height, 0);
  const int w = std::min(width, width_);
  const int h = std::min(height, height_);
  for (int y = 0; y < h; ++y) {
    // Rows are moved one by one because their spacing changes: the start of row 1 is index 4 at
    // width 4 but index 6 at width 6. Pointers taken from Row earlier are invalid after the swap.
    std::memcpy(next.data() + static_cast<size_t>(y) * width, Row(y), sizeof(Pixel) * w);
  }
  pixels_.swap(next);
  width_ = width;
  height_ = height;
}

Pixel Surface::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Surface::Set(int x, int y, Pixel p) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = p;
}

// Cutting one side on the left or top shifts the other by the same amount, so pixels keep their
// partners. From X = -3, W = 8, dx = 1 comes X = 0, W = 5, dx = 4; from X = 2, W = 8, dx = -3
// comes X = 5, W = 5, dx = 0. The arguments are changed even when the result is false.
bool ClipCopy(int srcW, int srcH, int dstW, int dstH, Rect& from, int& dx, int& dy) {
  // Clip against the source.
  if (from.X < 0) {
    dx -= from.X;
    from.W += from.X;
    from.X = 0;
  }
  if (from.Y < 0) {
    dy -= from.Y;
    from.H += from.Y;
    from.Y = 0;
  }
  from.W = std::min(from.W, srcW - from.X);
  from.H = std::min(from.H, srcH - from.Y);
  // Clip against the destination.
  if (dx < 0) {
    from.X -= dx;
    from.W += dx;
    dx = 0;
  }
  if (dy < 0) {
    from.Y -= dy;
    from.H += dy;
    dy = 0;
  }
  from.W = std::min(from.W, dstW - dx);
  from.H = std::min(from.H, dstH - dy);
  return from.W > 0 && from.H > 0;
}

void Surface::Copy(const Surface& src, const Rect& fromIn, int dx, int dy) {
  Rect from = fromIn;
  if (!ClipCopy(src.width_, src.height_, width_, height_, from, dx, dy)) return;
  if (&src == this) {
    // Overlapping copy within one surface: go through a scratch row set.
    std::vector<Pixel> tmp(static_cast<size_t>(from.W) * from.H);
    // All rows are read before the first is written; otherwise a downward move would overwrite
    // rows it has yet to read.
    for (int y = 0; y < from.H; ++y)
      std::memcpy(tmp.data() + static_cast<size_t>(y) * from.W, src.Row(from.Y + y) + from.X,
                  sizeof(Pixel) * from.W);
    for (int y = 0; y < from.H; ++y)
      std::memcpy(Row(dy + y) + dx, tmp.data() + static_cast<size_t>(y) * from.W,
                  sizeof(Pixel) * from.W);
    return;
  }
  for (int y = 0; y < from.H; ++y) {
    std::memcpy(Row(dy + y) + dx, src.Row(from.Y + y) + from.X, sizeof(Pixel) * from.W);
  }
}

void Surface::Fill(const Rect& rIn, Pixel p) {
  const int x0 = std::max(rIn.X, 0);
  const int y0 = std::max(rIn.Y, 0);
  const int x1 = std::min(rIn.X + rIn.W, width_);
  const int y1 = std::min(rIn.Y + rIn.H, height_);
  if (x1 <= x0) return;  // an empty rectangle, or one wholly outside
  for (int y = y0; y < y1; ++y) std::fill(Row(y) + x0, Row(y) + x1, p);
}

void Surface::Frame(const Rect& r, Pixel p) {
  if (r.W <= 0 || r.H <= 0) return;
  Fill(Rect{r.X, r.Y, r.W, 1}, p);
  Fill(Rect{r.X, r.Y + r.H - 1, r.W, 1}, p);
  Fill(Rect{r.X, r.Y, 1, r.H}, p);
  Fill(Rect{r.X + r.W - 1, r.Y, 1, r.H}, p);
}

void Surface::Line(int x0, int y0, int x1, int y1, Pixel p) {
  // Bresenham; the end point itself is not drawn.
  const int dx = std::abs(x1 - x0);
  const int sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0);
  const int sy = y0 < y1 ? 1 : -1;
  // err weighs both axes, with dy kept negative. From (0, 0) to (3, 1) it starts at 3 - 1 = 2, and
  // the loop draws (0, 0), (1, 0) and (2, 1).
  int err = dx + dy;
  while (x0 != x1 || y0 != y1) {
    Set(x0, y0, p);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Surface::StretchRows(const Rect& columns, int fromTop, int fromBottom, int toTop,
                          int toBottom) {
  const int srcH = fromBottom - fromTop;
  const int dstH = toBottom - toTop;
  if (srcH <= 0 || dstH <= 0) return;
  const int x0 = std::max(columns.X, 0);
  const int x1 = std::min(columns.X + columns.W, width_);
  if (x0 >= x1) return;
  // The source rows are saved first because the two ranges may overlap. Source rows outside the
  // surface stay black in the band.
  std::vector<Pixel> band(static_cast<size_t>(x1 - x0) * srcH);
  for (int y = 0; y < srcH; ++y) {
    const int sy = fromTop + y;
    if (sy < 0 || sy >= height_) continue;
    std::memcpy(band.data() + static_cast<size_t>(y) * (x1 - x0), Row(sy) + x0,
                sizeof(Pixel) * (x1 - x0));
  }
  for (int y = 0; y < dstH; ++y) {
    const int ty = toTop + y;
    if (ty < 0 || ty >= height_) continue;
    // Shrinking 10 rows to 4 picks rows 0, 2, 5 and 7.
    const int sy = y * srcH / dstH;  // nearest row, as a plain stretch copies
    std::memcpy(Row(ty) + x0, band.data() + static_cast<size_t>(sy) * (x1 - x0),
                sizeof(Pixel) * (x1 - x0));
  }
}

}  // namespace quill
