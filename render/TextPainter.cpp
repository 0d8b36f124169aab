/*
 * Blends text into a surface one character at a time, from coverage bitmaps that the platform
 * renders. Measuring and drawing both go through Rendered, which fills a cache keyed by character
 * alone, so the widths they use agree. SetFamily has to come first, since without a family the
 * bitmaps are empty.
 */
#include "render/TextPainter.h"

#include <algorithm>

namespace quill {

TTextPainter::TTextPainter(Platform& platform, int pixelHeight)
    : platform_(platform), height_(pixelHeight) {}

void TTextPainter::SetFamily(std::string family) {
  if (family == family_) return;
  family_ = std::move(family);
  // The key holds no family, so bitmaps of the old font would otherwise be drawn under the new
  // one.
  cache_.clear();
}

const TextBitmap& TTextPainter::Rendered(char16_t c) {
  auto it = cache_.find(c);
  if (it != cache_.end()) return it->second;
  TextBitmap bmp;
  // A failed or inconsistent rendering is stored as an empty bitmap, so the platform is not asked
  // again for that character until the family changes.
  if (family_.empty() ||
      !platform_.RenderText(family_, height_, false, TextToUtf8(TextView(&c, 1)), bmp) ||
      bmp.Width < 0 || bmp.Height < 0 ||
      bmp.Coverage.size() != static_cast<size_t>(bmp.Width) * static_cast<size_t>(bmp.Height))
    bmp = TextBitmap{};
  return cache_.emplace(c, std::move(bmp)).first->second;
}

int TTextPainter::Advance(char16_t c) {
  return Rendered(c).Width;
}

int TTextPainter::Width(TextView text) {
  int w = 0;
  for (char16_t c : text) w += Advance(c);
  return w;
}

int TTextPainter::Draw(Surface& target, TextView text, int x, int y, Pixel colour,
                       const Rect& clip) {
  // Clip and surface are intersected here, which is why the pixel loops below need no bounds test.
  const int left = std::max(clip.X, 0);
  const int top = std::max(clip.Y, 0);
  const int right = std::min(clip.Right(), target.Width());
  const int bottom = std::min(clip.Bottom(), target.Height());
  const int cr = RedOf(colour);
  const int cg = GreenOf(colour);
  const int cb = BlueOf(colour);
  for (char16_t c : text) {
    const TextBitmap& bmp = Rendered(c);
    // The part of the character inside the clip, worked out once per character.
    const int fromX = std::max(0, left - x);
    const int toX = std::min(bmp.Width, right - x);
    const int fromY = std::max(0, top - y);
    const int toY = std::min(bmp.Height, bottom - y);
    for (int by = fromY; by < toY; ++by) {
      Pixel* row = target.Row(y + by) + x;
      const uint8_t* cover = bmp.Coverage.data() + static_cast<size_t>(by) * bmp.Width;
      for (int bx = fromX; bx < toX; ++bx) {
        const int a = cover[bx];
        if (a == 0) continue;
        if (a == 255) {
          row[bx] = colour;
          continue;
        }
        const Pixel under = row[bx];
        const int ur = RedOf(under), ug = GreenOf(under), ub = BlueOf(under);
        // With coverage 51, a channel of 100 going to 200 becomes 100 + 100 * 51 / 255 = 120.
        row[bx] = Rgb(ur + (cr - ur) * a / 255, ug + (cg - ug) * a / 255, ub + (cb - ub) * a / 255);
      }
    }
    x += bmp.Width;
  }
  return x;
}

void TTextPainter::DrawCentred(Surface& target, TextView text, int centreX, int y, Pixel colour,
                               const Rect& clip) {
  Draw(target, text, centreX - Width(text) / 2, y, colour, clip);
}

std::string ChooseTextFace(const std::vector<std::string>& faces) {
  static const char* const kPreferred[] = {"ＭＳ Ｐゴシック",  "IPAPGothic", "IPA Pゴシック",
                                           "Noto Sans CJK JP", "IPAGothic",  "IPAゴシック"};
  // The order of kPreferred decides, not the order of the installed faces.
  for (const char* name : kPreferred)
    if (std::find(faces.begin(), faces.end(), name) != faces.end()) return name;
  return faces.empty() ? std::string() : faces.front();
}

}  // namespace quill
