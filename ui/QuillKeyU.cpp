/*
 * Runs the small floating keyboard window, which shows a copy of the main window's keyboard image
 * and follows the typing position. PlaceFloatingKeyboard moves the window and refreshes its
 * picture from the main window's back buffer. Hide and Restore are counted, so several users can
 * hide it independently. The window has no input logic of its own: events are passed on to the
 * main form's handlers, with positions translated where they matter.
 */
#include "ui/QuillKeyU.h"

#include "app/QuillMainU.h"
#include "render/Pictures.h"

namespace quill {

namespace {

// The keyboard image of the main window.
constexpr Rect kMainKeyboard{99, 23, 90, 25};

}  // namespace

TQuillKeyFm::TQuillKeyFm(TQuillMainFm& fm) : fm_(fm) {}

// A solid block covers x 5 to 126, and single columns on both sides form the slanted edges.
// Together they span x 0 to 131.
std::vector<PlatformRect> TQuillKeyFm::WindowRegion() {
  std::vector<PlatformRect> r;
  r.push_back(PlatformRect{5, 0, 122, 31});
  // One-pixel columns: x and the rows first..last it covers.
  constexpr int kColumns[][3] = {{4, 0, 28},    {3, 0, 26},   {2, 0, 23},   {1, 0, 20},
                                 {0, 1, 17},    {127, 2, 30}, {128, 5, 30}, {129, 8, 30},
                                 {130, 11, 30}, {131, 14, 29}};
  // Both rows are inclusive, hence the + 1: {4, 0, 28} becomes a column 29 pixels high at x = 4.
  for (const auto& c : kColumns) r.push_back(PlatformRect{c[0], c[1], 1, c[2] - c[1] + 1});
  return r;
}

void TQuillKeyFm::FormCreate() {
  // If the bitmap is missing or empty, Picture keeps what it held.
  if (auto picture = LoadBitmapResource("forgan"); picture && !picture->Empty()) {
    Picture = std::move(*picture);
  }
  fm_.Plat().SetWindowShape(WindowId::Key, WindowRegion());
  Canvas.ShowWhole(Picture);
}

// (x, y) is in the main window's client coordinates; adding that window's position gives the
// screen position.
void TQuillKeyFm::PlaceFloatingKeyboard(int x, int y) {
  Platform& p = fm_.Plat();
  int mainLeft = 0, mainTop = 0, left = 0, top = 0;
  p.WindowPosition(WindowId::Main, mainLeft, mainTop);
  p.WindowPosition(WindowId::Key, left, top);
  const int newLeft = mainLeft + x - 1;
  const int newTop = mainTop + y - 2;
  // Sliding to another line would drag the picture across the text: it
  // disappears there and shows up again at the new line.
  const bool jump = Visible() && newTop != top;
  if (jump) p.ShowWindow(WindowId::Key, false);
  p.MoveWindow(WindowId::Key, newLeft, newTop);
  // Copied on each placement, so the floating image matches the current keyboard image. This
  // happens before the window is shown again, so a jump does not reveal the old picture.
  Picture.Copy(fm_.Screen.BackBuffer, kMainKeyboard, kKeyFmImageX, kKeyFmImageY);
  Canvas.ShowWhole(Picture);
  if (jump) p.ShowWindow(WindowId::Key, true);
}

void TQuillKeyFm::MoveBy(int dx, int dy) {
  int left = 0, top = 0;
  fm_.Plat().WindowPosition(WindowId::Key, left, top);
  fm_.Plat().MoveWindow(WindowId::Key, left + dx, top + dy);
}

bool TQuillKeyFm::Visible() const {
  return fm_.Plat().WindowVisible(WindowId::Key);
}

void TQuillKeyFm::SetVisible(bool visible) {
  if (visible == Visible()) return;
  fm_.Plat().ShowWindow(WindowId::Key, visible);
}

void TQuillKeyFm::Hide() {
  // Only the outermost Hide records the visibility; a nested one would find the window already
  // hidden and record that instead. After two Hides on a visible keyboard, the first Restore
  // leaves it hidden and the second shows it.
  if (hidden_++ == 0) visibleBeforeHide_ = Visible();
  SetVisible(false);
}

void TQuillKeyFm::Restore() {
  // A Restore without a matching Hide is ignored, which keeps the count from going below zero.
  if (hidden_ == 0 || --hidden_ > 0) return;
  SetVisible(visibleBeforeHide_);
}

void TQuillKeyFm::FormPaint() {
  Canvas.ShowWhole(Picture);
}

void TQuillKeyFm::OnPlatformEvent(const PlatformEvent& e) {
  using T = PlatformEvent::Type;
  // Positions on this window in the main window's client coordinates.
  auto inMain = [this](int x, int y, int& mx, int& my) {
    int mainLeft = 0, mainTop = 0, left = 0, top = 0;
    fm_.Plat().WindowPosition(WindowId::Main, mainLeft, mainTop);
    fm_.Plat().WindowPosition(WindowId::Key, left, top);
    // With this window at 340 and the main one at 300, x = 10 here is 50 there.
    mx = x + left - mainLeft;
    my = y + top - mainTop;
  };
  int mx = 0, my = 0;
  switch (e.Kind) {
    case T::MouseDown:
      // Presses and releases are reported at one fixed point wherever the keyboard is clicked,
      // unlike moves and wheel turns, which use the real position.
      fm_.FormMouseDown(e.Button, e.Shift, kKeyFmPressX, kKeyFmPressY);
      break;
    case T::MouseUp:
      fm_.FormMouseUp(e.Button, e.Shift, kKeyFmPressX, kKeyFmPressY);
      break;
    case T::MouseMove:
      inMain(e.X, e.Y, mx, my);
      fm_.FormMouseMove(e.Shift, mx, my);
      break;
    case T::KeyDown:
      fm_.FormKeyDown(e.Vk, e.Shift);
      break;
    case T::KeyUp:
      fm_.FormKeyUp(e.Vk, e.Shift);
      break;
    case T::Wheel:
      inMain(e.X, e.Y, mx, my);
      // Negative steps count as down and positive as up; zero steps call neither handler.
      if (e.WheelSteps < 0)
        fm_.FormMouseWheelDown(e.Shift, mx, my);
      else if (e.WheelSteps > 0)
        fm_.FormMouseWheelUp(e.Shift, mx, my);
      break;
    case T::Paint:
      FormPaint();
      break;
    default:
      break;
  }
}

}  // namespace quill
