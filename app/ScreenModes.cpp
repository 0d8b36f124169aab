// Screen modes, the leaving rule, keyboard dispatch, shortcut keys and the wheel.
#include "app/QuillMainU.h"
#include "platform/VirtualKeys.h"

namespace quill {

int LeavingValueOf(int m) {
  if (m >= 0 && m <= 9) return 89;
  if (m >= 10 && m <= 19) return 15;
  if (m >= 20 && m <= 29) return 25;
  if (m >= 40 && m <= 49) return 49;
  if (m >= 50 && m <= 59) return 59;
  if (m >= 90 && m <= 99) return 99;
  return m;
}

void TQuillMainFm::LeaveScreen() {
  ScreenMode = LeavingValueOf(ScreenMode);
}

void TQuillMainFm::SetSetupPending(bool pending) {
  SetupPending = pending;
  if (pending && ScreenMode >= 0 && ScreenMode <= 9) {
    ScreenMode = 0;
    Lessons.Stage.LessonKind = -200;
  }
}

void TQuillMainFm::ClickAt(int x, int y) {
  ClickAtShift(x, y, 0);
}

void TQuillMainFm::ClickAtShift(int x, int y, uint32_t shift) {
  const uint32_t s = shift & kShift;
  FormMouseDown(MouseButton::Left, s, x, y);
  if (!(HoldRepeatState >= 50 && HoldRepeatState <= 69)) FormMouseUp(MouseButton::Left, s, x, y);
}

bool TQuillMainFm::ShortcutTableA(int vk) {
  switch (vk) {
    case 'X':
      ClickAt(717, 14);
      return true;
    case 'M':
      ClickAt(695, 23);
      return true;
    case 'B':
    case vk::kUp:
      ClickAt(609, 17);
      return true;
    case 'N':
    case vk::kDown:
      ClickAt(634, 32);
      return true;
    case 'D':
      ClickAt(83, 56);
      return true;
    case 'U':
      ClickAt(149, 56);
      return true;
    case 'Q':
      ClickAt(73, 82);
      return true;
    case 'A':
      ClickAt(69, 94);
      return true;
    case 'C':
      ClickAt(65, 106);
      return true;
    case 'R':
      ClickAt(61, 118);
      return true;
    case 'K':
      ClickAt(98, 16);
      return true;
    default:
      return false;
  }
}

bool TQuillMainFm::ShortcutTableB(int vk, uint32_t shift) {
  switch (vk) {
    case 'E':
      ClickAt(649, 357);
      return true;
    case 'F':
      ClickAtShift(162, 518, shift);
      return true;
    case 'G':
      ClickAtShift(188, 518, shift);
      return true;
    case 'H':
      ClickAt(55, 534);
      return true;
    case 'I':
      ClickAt(124, 434);
      return true;
    case 'L':
      ClickAt(142, 449);
      return true;
    case 'P':
      ClickAt(44, 451);
      return true;
    case 'S':
      ClickAt(673, 282);
      return true;
    case 'T':
      ClickAt(111, 535);
      return true;
    case 'W':
      ClickAt(668, 267);
      return true;
    case vk::kF7:
      if (MeterValue && ChangeMeter && MeterValue() > 1) {
        ChangeMeter(-1);
        PlayEffect(0);
      }
      return true;
    case vk::kF8:
      if (MeterValue && ChangeMeter && MeterValue() < 40) {
        ChangeMeter(+1);
        PlayEffect(0);
      }
      return true;
    case vk::kF9:
      PlayEffect(0);
      ScreenMode = 0;
      Screen.Patterns.CancelPatterns(1);
      Screen.RestoreFromClean(Rect{0, 220, kMainWidth, 374});
      if (ChangeCostume) ChangeCostume((shift & kShift) ? -1 : +1);
      Screen.Repaint();
      Screen.TakeCleanScreen();
      if (RepresentProblem) RepresentProblem();
      return true;
    default:
      return false;
  }
}

void TQuillMainFm::FormKeyDown(int vk, uint32_t shift) {
  if (ResetIdleChatter) ResetIdleChatter();
  if (ShuttingDown) return;
  if (shift & (kCtrl | kAlt)) {
    ShortcutTableA(vk);
    if (ScreenMode >= 0 && ScreenMode <= 9) ShortcutTableB(vk, shift);
    return;
  }
  auto call1 = [&](const std::function<void(int)>& f) {
    if (f) f(vk);
  };
  auto call2 = [&](const std::function<void(int, uint32_t)>& f) {
    if (f) f(vk, shift);
  };
  switch (ScreenMode) {
    case 1:
      call1(ReadyKeys);
      break;
    case 2:
    case 3:
      call2(TypingKeys);
      break;
    case 4:
      call1(FinishedKeys);
      break;
    case 10:
      call1(ScoreKeys);
      break;
    case 20:
      call2(WeakKeys);
      break;
    case 40:
      call2(HelpKeys);
      break;
    case 50:
      call1(EditorKeys);
      break;
    case 90:
      call2(TeaKeys);
      break;
    default:
      break;
  }
}

void TQuillMainFm::FormKeyUp(int, uint32_t) {
  if (ResetIdleChatter) ResetIdleChatter();
  if (ShuttingDown) return;
  if (HoldRepeatState >= 50 && HoldRepeatState <= 69) FormMouseUp(MouseButton::Left, 0, 0, 0);
}

namespace {

bool InStageArea(int mode, int x, int y) {
  auto in = [&](int rx, int ry, int rw, int rh) { return Rect{rx, ry, rw, rh}.Contains(x, y); };
  for (int i = 0; i <= 8; ++i)
    if (in(620 + 5 * i, 49 + 15 * i, 83, 15)) return true;
  if (in(609, 17, 52, 15) || in(634, 32, 52, 13)) return true;
  if (mode >= 10 && mode <= 19) {
    if (in(198, 150, 50, 15) || in(207, 165, 50, 15) || in(69, 230, 44, 19)) return true;
    for (int i = 0; i <= 16; ++i)
      if (in(228 + 5 * i, 16 + 15 * i, 335, 15)) return true;
  }
  if (mode >= 20 && mode <= 29) {
    if (in(234, 0, 330, 97) || in(357, 460, 84, 107)) return true;
  }
  return false;
}

}  // namespace

// One wheel step; down is true for a step towards the player.
static void WheelStep(TQuillMainFm& fm, bool down, uint32_t shift, int x, int y) {
  if (fm.ResetIdleChatter) fm.ResetIdleChatter();
  if (fm.ShuttingDown) return;
  const int mode = fm.ScreenMode;
  if (InStageArea(mode, x, y)) {
    if (down)
      fm.ClickAt(634, 32);
    else
      fm.ClickAt(609, 17);
    return;
  }
  auto in = [&](int rx, int ry, int rw, int rh) { return Rect{rx, ry, rw, rh}.Contains(x, y); };
  if (mode == 40) {
    if (in(619, 471, 86, 11) || in(248, 286, 308, 272) || in(579, 229, 85, 27)) {
      fm.ClickAtShift(down ? 662 : 640, 449, shift);
      return;
    }
    if (in(640, 449, 44, 19) || in(664, 229, 76, 27)) {
      fm.ClickAtShift(down ? 662 : 640, 449, kShift);
      return;
    }
  }
  if (mode == 50) {
    if (in(618, 449, 87, 33) || in(592, 493, 148, 14) || in(581, 233, 154, 20) ||
        in(239, 10, 320, 29)) {
      fm.ClickAt(down ? 662 : 640, 449);
      return;
    }
  }
  const int c = fm.CursorShape();
  if (c >= 1 && c < 31) {
    if (down)
      fm.PointerHeading = fm.PointerHeading - 1 < -2 ? 3 : fm.PointerHeading - 1;
    else
      fm.PointerHeading = fm.PointerHeading + 1 > 3 ? -2 : fm.PointerHeading + 1;
    fm.PlayEffect(4);
    fm.PointerSwing = -2;
  }
}

void TQuillMainFm::FormMouseWheelDown(uint32_t shift, int x, int y) {
  WheelStep(*this, true, shift, x, y);
}

void TQuillMainFm::FormMouseWheelUp(uint32_t shift, int x, int y) {
  WheelStep(*this, false, shift, x, y);
}

}  // namespace quill
