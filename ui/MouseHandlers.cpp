// Press, move and release on the main window: controls first, then dragging the
// window or parking the pointer on empty space.
#include "app/QuillMainU.h"

namespace quill {

// Only queues the flash and returns; `done` runs later, from the pattern's end callback, so the
// control's action follows its animation.
void TQuillMainFm::FlashControl(const Rect& control, const Rect& sheetSource,
                                std::function<void()> done) {
  auto p = std::make_unique<TPtn>(&Screen.MainScreen, "1222210", sheetSource, control,
                                  &Screen.ButtonSheet, &Screen.BackBuffer);
  if (done) {
    p->OnEnd = [done = std::move(done)](TPtn& sender) {
      // A cancelled flash must not carry out its action, such as closing the program.
      if (!sender.Cancelled) done();
    };
  }
  Screen.Patterns.Add(std::move(p));
}

// Exit and Mini are handled here on every screen; other ids go to the handler registered in
// ControlActions, and an id without one does nothing.
void TQuillMainFm::ControlAction(const Control& c, int x, int y, uint32_t shift) {
  switch (c.Id) {
    case ControlId::Exit:
      // Comes before FlashControl, so that the new flash, which carries the close request, is not
      // among the patterns being cancelled.
      Screen.Patterns.CancelPatterns(1);
      LeaveScreen();
      FlashControl(c.Rects.front(), c.Sheet, [this] { RequestClose(); });
      PlayEffect(0);
      SetCursorShape(36);
      return;
    case ControlId::Mini:
      FlashControl(c.Rects.front(), c.Sheet, [this] { platform_.MinimiseApplication(); });
      PlayEffect(0);
      SetCursorShape(36);
      return;
    default:
      break;
  }
  // The second test matters because calling an empty std::function would throw.
  auto it = ControlActions.find(c.Id);
  if (it != ControlActions.end() && it->second) it->second(x, y, shift);
}

void TQuillMainFm::FormMouseDown(MouseButton button, uint32_t shift, int x, int y) {
  // 1.
  if (ResetIdleChatter) ResetIdleChatter();
  // Shapes from 36 up, which Exit and Mini set, and -1 make the window ignore presses.
  if (ShuttingDown || cursor_ >= 36 || cursor_ == -1) return;
  PointerHeading = 0;
  PointerHeadingVotes = 0;
  // 2. A right press on a character opens its history.
  if (button == MouseButton::Right) {
    // A negative unit means no character is there; the right press then goes on to the controls.
    const int unit = Screen.Clicks.FindClick(x, y);
    if (unit >= 0 && OpenHistory) {
      OpenHistory(unit);
      ResetPointer();
      return;
    }
  }
  // 3, 4. Controls: the common ones, then the current screen's.
  const Control* hit = HitControl(CommonControls(), x, y, HoldRepeatState != 0);
  if (hit == nullptr) {
    const std::vector<Control>* screen = nullptr;
    if (ScreenMode >= 0 && ScreenMode <= 9)
      screen = &TypingControls();
    else if (ScreenControls)
      screen = ScreenControls(ScreenMode);
    // Reached only when no common control was hit, so common controls win over the screen's own.
    if (screen != nullptr) hit = HitControl(*screen, x, y, false);
  }
  if (hit != nullptr) {
    if (button == MouseButton::Right) {
      if (ShowChipHint) ShowChipHint(*hit, x, y);
      return;
    }
    // A left press on a display-only control does nothing, but the return below still keeps it
    // from starting a window drag.
    if (button == MouseButton::Left && !hit->DisplayOnly) ControlAction(*hit, x, y, shift);
    return;
  }
  // 5. Empty space.
  if (button == MouseButton::Right) {
    // A right press on empty space toggles parking: shapes 1 to 30 park the pointer, 34 releases
    // it, and others are left alone.
    if (cursor_ >= 1 && cursor_ <= 30) {
      PointerParked = true;
      SetCursorShape(31);
      PlayEffect(3);
    } else if (cursor_ == 34) {
      PointerParked = false;
      SetCursorShape(33);
      PlayEffect(3);
    }
    return;
  }
  if (button == MouseButton::Left) {
    // While a text is being edited, this press only ends the editing and does not also start a
    // drag.
    if (EditingText && EditingText()) {
      if (StopEditing) StopEditing();
      return;
    }
    StartDrag(x, y);
  }
}

void TQuillMainFm::FormMouseMove(uint32_t, int x, int y) {
  if (ShuttingDown) return;
  const int h = HoldRepeatState;
  if (h == 1) {
    // The pointer keeps its client position, so the press position stays valid.
    int left = 0, top = 0;
    platform_.WindowPosition(WindowId::Main, left, top);
    // If the press was at x = 100 and the pointer is now at 103, the window moves 3 to the right,
    // which puts the pointer back at client x = 100.
    const int dx = x - dragPressX_;
    const int dy = y - dragPressY_;
    if (dx != 0 || dy != 0) {
      platform_.MoveWindow(WindowId::Main, left + dx, top + dy);
      MoveKeyWindowBy(dx, dy);
    }
    return;
  }
  if (h == 2) {
    if (SliderDragged) SliderDragged(x);
    return;
  }
  if ((h >= 10 && h <= 29) || (h >= 50 && h <= 69)) return;
  PointerHeadingFromMove(x, y);
}

void TQuillMainFm::FormMouseUp(MouseButton, uint32_t, int, int) {
  if (ResetIdleChatter) ResetIdleChatter();
  if (HoldRepeatState == 0) return;
  // SlideReleased is called before the state is cleared, so it can still see which hold has ended.
  if (HoldRepeatState >= 50 && HoldRepeatState <= 69 && SlideReleased) SlideReleased();
  HoldRepeatState = 0;
  ResetPointer();
}

}  // namespace quill
