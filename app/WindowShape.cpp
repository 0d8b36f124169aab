// The window outline, its recommended position, minimise and restore, dragging.
#include "app/QuillMainU.h"
#include "app/ScreenModes.h"
#include "heroine/Sound.h"
#include "records/Settings.h"
#include "ui/QuillKeyU.h"

namespace quill {

// Builds the outline from 506 horizontal strips, some of them overlapping, so the 900 reserved are
// enough without reallocation. Sloping edges come from loops that shift x and change the width at
// each step: in the first loop step 0 covers x 233 to 564 at y 2, and step 68 has widened to x 165
// to 632 at y 206.
std::vector<Rect> TQuillMainFm::WindowRegion() {
  std::vector<Rect> r;
  r.reserve(900);
  auto add = [&](int x, int y, int w, int h) { r.push_back(Rect{x, y, w, h}); };
  // The second copy starts at kMainWidth - x - w, so a strip and its twin lie equally far from the
  // two side edges. Parts that differ between left and right go through add alone.
  auto mirrored = [&](int x, int y, int w, int h) {
    add(x, y, w, h);
    add(kMainWidth - x - w, y, w, h);
  };
  add(234, 0, 330, 2);
  for (int i = 0; i <= 68; ++i) add(233 - i, 3 * i + 2, 2 * i + 332, 3);
  add(42, 207, 714, 2);
  for (int i = 0; i <= 29; ++i) add(41 - i, 3 * i + 209, 2 * i + 716, 3);
  add(11, 299, 776, 2);
  for (int i = 0; i <= 28; ++i) add(29 - i, 3 * i + 300, 2 * i + 740, 3);
  add(0, 387, 798, 2);
  for (int i = 0; i <= 28; ++i) add(i + 1, 3 * i + 389, 796 - 2 * i, 3);
  add(8, 475, 782, 2);
  for (int i = 0; i <= 27; ++i) add(i + 9, 3 * i + 477, 780 - 2 * i, 3);
  add(37, 561, 724, 2);
  for (int i = 0; i <= 1; ++i) add(227 - i, 565 - 2 * i, 2 * i + 344, 2);
  mirrored(85, 6, 132, 2);
  for (int i = 0; i <= 50; ++i) mirrored(84 - i, 3 * i + 8, 132, 3);
  for (int i = 0; i <= 5; ++i) mirrored(170 + i, 62 + i, 30, 1);
  mirrored(176, 68, 30, 2);
  for (int i = 0; i <= 36; ++i) mirrored(165 - i, 3 * i + 70, 40, 3);
  mirrored(128, 181, 40, 2);
  for (int i = 0; i <= 5; ++i) mirrored(127 - 2 * i, 183 + i, 40, 1);
  for (int i = 0; i <= 2; ++i) mirrored(116 - i, 3 * i + 188, 40, 3);
  for (int i = 0; i <= 30; ++i) add(43 - i, i + 131, 132, 1);
  for (int i = 0; i <= 17; ++i) add(i + 14, 2 * i + 162, 121, 2);
  add(32, 197, 121, 2);
  for (int i = 0; i <= 5; ++i) add(593 - i, 47 + i, 10, 1);
  add(587, 53, 10, 2);
  for (int i = 0; i <= 4; ++i) add(588 + i, 3 * i + 55, 10, 3);
  for (int i = 0; i <= 1; ++i) add(706 + i, 6 + i, 50, 1);
  for (int i = 0; i <= 7; ++i) add(708 + i, 3 * i + 8, 50, 3);
  for (int i = 0; i <= 3; ++i) add(714 - i, 2 * i + 32, 50, 2);
  for (int i = 0; i <= 10; ++i) add(720 - 3 * i, 40 + i, 40, 1);
  add(645, 197, 132, 2);
  for (int i = 0; i <= 12; ++i) add(644 - i, 194 - 3 * i, 132, 3);
  return r;
}

void TQuillMainFm::ShapeWindow() {
  std::vector<PlatformRect> rects;
  for (const Rect& r : WindowRegion()) rects.push_back(PlatformRect{r.X, r.Y, r.W, r.H});
  platform_.SetWindowShape(WindowId::Main, rects);
}

void TQuillMainFm::MoveKeyWindowBy(int dx, int dy) {
  // Before the opening has started it, the floating keyboard stays where it is.
  if (KeyWindowReady && keyFm_) keyFm_->MoveBy(dx, dy);
}

void TQuillMainFm::CentreWindow() {
  int oldLeft = 0, oldTop = 0;
  // The old position has to be read before MoveWindow, because the keyboard window is moved by the
  // difference.
  platform_.WindowPosition(WindowId::Main, oldLeft, oldTop);
  int sw = 0, sh = 0;
  platform_.ScreenSize(sw, sh);
  const int left = (sw - kMainWidth) / 2;
  // Taking 28 off the height before halving puts the window 14 pixels above the true middle.
  const int top = (sh - 28 - kMainHeight) / 2;
  platform_.MoveWindow(WindowId::Main, left, top);
  MoveKeyWindowBy(left - oldLeft, top - oldTop);
}

void TQuillMainFm::MinimiseHandler() {
  if (keyFm_) keyFm_->Hide();
  if (MusicPlaying) platform_.MusicPause();
  MusicPlaying = false;
  platform_.SetTimerRunning(false);
  ResetPointer();
  Minimised = true;
}

// Recentres the window, so a dragged position is not kept, and moves the keyboard along before it
// is restored. Music follows the setting, not whether it was playing when the window was
// minimised.
void TQuillMainFm::RestoreHandler() {
  platform_.SetTimerRunning(true);
  CentreWindow();
  if (keyFm_) keyFm_->Restore();
  MusicPlaying = ProgramSettings.MusicOn;
  if (ProgramSettings.MusicOn) sound_->StartMusic(sound_->CurrentPiece());
  Minimised = false;
}

// Records the press point and the hold state; the window itself does not move yet.
void TQuillMainFm::StartDrag(int x, int y) {
  dragPressX_ = x;
  dragPressY_ = y;
  HoldRepeatState = hold::kWindowDrag;
  SetCursorShape(pointer::kDragging);
  PlayEffect(1);
}

}  // namespace quill
