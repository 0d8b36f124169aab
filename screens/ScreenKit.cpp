/*
 * Helpers for screens that cover the typing screen's picture. Drawing goes to BackBuffer, while
 * AnimatePress puts a pattern object on the window and continues in its OnEnd callback.
 * ShowBackdrop carries the left wing over to a new backdrop, and KeepCommonArea saves it to
 * CleanScreen before the typing screen returns. DrawHelpFrame builds on ShowBackdrop and blanks
 * the panels row by row along the window's outline.
 */
#include "screens/ScreenKit.h"

#include <algorithm>
#include <memory>

#include "app/QuillMainU.h"
#include "platform/Platform.h"
#include "render/Pictures.h"

namespace quill {

namespace {

// Takes five eighths of each channel: 200 becomes 125.
Pixel Darker(Pixel p) {
  return Rgb(RedOf(p) * 5 / 8, GreenOf(p) * 5 / 8, BlueOf(p) * 5 / 8);
}

Pixel Blend(Pixel under, Pixel colour, int coverage) {
  auto mix = [coverage](int a, int b) { return a + (b - a) * coverage / 255; };
  return Rgb(mix(RedOf(under), RedOf(colour)), mix(GreenOf(under), GreenOf(colour)),
             mix(BlueOf(under), BlueOf(colour)));
}

}  // namespace

void AnimatePress(Compositor& screen, const Rect& where, Surface* sheet, const Rect& pressed,
                  std::function<void()> then) {
  // Six frames straight onto the window, then the destination from BackBuffer.
  constexpr const char* kScript = "!  3  000000!  4  0";
  // Shared rather than unique, because a std::function can only hold a callable that can be
  // copied.
  std::shared_ptr<Surface> own;
  Rect from = pressed;
  if (sheet == nullptr) {
    own = std::make_shared<Surface>(where.W, where.H);
    for (int y = 0; y < where.H; ++y)
      for (int x = 0; x < where.W; ++x) {
        // Reading one pixel up and to the left moves the picture right and down; the clamp repeats
        // the first row and column instead of reading outside the control.
        const int sx = std::max(x - 1, 0);
        const int sy = std::max(y - 1, 0);
        own->Set(x, y, Darker(screen.BackBuffer.Get(where.X + sx, where.Y + sy)));
      }
    from = Rect{0, 0, where.W, where.H};
  }
  auto p = std::make_unique<TPtn>(&screen.MainScreen, kScript, from, where, own ? own.get() : sheet,
                                  &screen.BackBuffer);
  // The picture made here lives as long as the animation that shows it.
  p->OnEnd = [own, then = std::move(then)](TPtn& sender) {
    if (!sender.Cancelled && then) then();
  };
  screen.Patterns.Add(std::move(p));
}

void ShowBackdrop(Compositor& screen, const Surface& backdrop) {
  // Both wing pieces must be copied out before the backdrop overwrites them in BackBuffer.
  const std::unique_ptr<Surface> upper = CopySurface(screen.BackBuffer, kCommonLeftWing[0]);
  const std::unique_ptr<Surface> lower = CopySurface(screen.BackBuffer, kCommonLeftWing[1]);
  screen.BackBuffer.CopyWhole(backdrop, 0, 0);
  screen.BackBuffer.CopyWhole(*upper, kCommonLeftWing[0].X, kCommonLeftWing[0].Y);
  screen.BackBuffer.CopyWhole(*lower, kCommonLeftWing[1].X, kCommonLeftWing[1].Y);
}

void KeepCommonArea(Compositor& screen) {
  for (const Rect& r : {kCommonLeftWing[0], kCommonLeftWing[1], kStageListArea})
    screen.CleanScreen.Copy(screen.BackBuffer, r, r.X, r.Y);
}

namespace {

// Where the window's outline runs on row y: the stretch that holds x.
bool OutlineRow(int y, int x, int& left, int& right) {
  static const std::vector<Rect> region = TQuillMainFm::WindowRegion();
  left = x;
  right = x;
  bool found = false;
  // The stretches of one row overlap or touch; grow the one around x until it stops.
  for (bool grew = true; grew;) {
    grew = false;
    for (const Rect& r : region) {
      if (y < r.Y || y >= r.Bottom()) continue;
      // Touching counts as overlapping. With x = 400 and pieces 300 to 420 and 420 to 500, the
      // stretch grows from 400 to 300..420 and then to 300..500. It can only widen, so the loop
      // ends.
      if (r.X <= right && r.Right() >= left && (r.X < left || r.Right() > right)) {
        left = std::min(left, r.X);
        right = std::max(right, r.Right());
        grew = true;
        found = true;
      } else if (r.X <= x && x < r.Right()) {
        found = true;
      }
    }
  }
  return found;
}

}  // namespace

Pixel DrawHelpFrame(Compositor& sc) {
  const Pixel panel = sc.CleanScreen.Get(731, 51);
  const Surface& weak = sc.WeakBackdrop();
  ShowBackdrop(sc, weak);
  Surface& back = sc.BackBuffer;
  // The backdrop keeps its pieces that far inside the outline.
  constexpr int kRim = 6;
  const int wingRight = kCommonLeftWing[0].Right();
  const int wingBottom = kCommonLeftWing[1].Bottom();
  for (int y = 4; y < 560; ++y) {
    int left = 0, right = 0;
    if (!OutlineRow(y, 400, left, right)) continue;
    // Rows beside the left wing start no further left than its edge at 192. With an outline at
    // 100, row 100 starts at 192 and row 300 at 106.
    const int from = y < wingBottom ? std::max(left + kRim, wingRight) : left + kRim;
    back.Fill(Rect{from, y, kHelpColumn.X - from, 1}, panel);
    back.Fill(Rect{kHelpColumn.Right(), y, right - kRim - kHelpColumn.Right(), 1}, panel);
  }
  back.Fill(kHelpColumn, panel);
  // The buttons lie on the right panel, so they have to be copied after the fills that blank it.
  sc.CopyToBack(weak, Rect{471, 65, 64, 26}, kHelpOk);
  sc.CopyToBack(weak, Rect{377, 543, 44, 19}, kHelpArrows);
  sc.CopyToBack(sc.ButtonSheet, Rect{280, 158, 86, 11}, kHelpVoiceTest);
  return panel;
}

void DrawTextCentred(Platform& platform, const std::string& family, int pixelHeight,
                     std::string_view utf8, Surface& target, const Rect& box, Pixel colour) {
  if (family.empty() || utf8.empty()) return;
  TextBitmap bmp;
  if (!platform.RenderText(family, pixelHeight, false, utf8, bmp)) return;
  // Text larger than the box overhangs it evenly on both sides; the box centres the text but does
  // not clip it.
  const int left = box.X + (box.W - bmp.Width) / 2;
  const int top = box.Y + (box.H - bmp.Height) / 2;
  for (int y = 0; y < bmp.Height; ++y)
    for (int x = 0; x < bmp.Width; ++x) {
      const int c = bmp.Coverage[static_cast<size_t>(y) * bmp.Width + x];
      if (c == 0) continue;
      target.Set(left + x, top + y, Blend(target.Get(left + x, top + y), colour, c));
    }
}

std::string ZeroPadded(int64_t value, int digits) {
  std::string s = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
  // The sign is dropped and the last digits win: 42 in five digits gives 00042, 12345 in three
  // gives 345, and -7 in three gives 007.
  return s.substr(s.size() - static_cast<size_t>(digits));
}

}  // namespace quill
