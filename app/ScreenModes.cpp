// Screen modes, the leaving rule, keyboard dispatch, shortcut keys and the wheel.
#include "app/ScreenModes.h"

#include "app/QuillMainU.h"
#include "heroine/Heroine.h"
#include "platform/VirtualKeys.h"
#include "render/Instruments.h"
#include "screens/typing/TypingScreen.h"

namespace quill {

namespace {

// A shortcut key and the control it clicks; with PassShift the key's Shift goes along.
struct Shortcut {
  int Vk;
  ControlId Id;
  bool PassShift = false;
};

// With Ctrl or Alt, on every screen.
constexpr Shortcut kTableA[] = {
    {'X', ControlId::Exit},     {'M', ControlId::Mini},  {'B', ControlId::Back},
    {vk::kUp, ControlId::Back}, {'N', ControlId::Next},  {vk::kDown, ControlId::Next},
    {'D', ControlId::Down},     {'U', ControlId::Up},    {'Q', ControlId::Question},
    {'A', ControlId::Answer},   {'C', ControlId::Music}, {'R', ControlId::GaugeReaction},
    {'K', ControlId::KeyBoard},
};

// With Ctrl or Alt, on the typing screen only (after table A).
constexpr Shortcut kTableB[] = {
    {'E', ControlId::ReactionEditor},
    {'F', ControlId::MiniFont, true},
    {'G', ControlId::GreatFont, true},
    {'H', ControlId::Help},
    {'I', ControlId::High},
    {'L', ControlId::Low},
    {'P', ControlId::Spell},
    {'S', ControlId::Score},
    {'T', ControlId::Tea},
    {'W', ControlId::WeakPoint},
};

// The first match wins. The result points into the constant table, so it stays valid; it is null
// when the key has no entry.
template <size_t N>
const Shortcut* FindShortcut(const Shortcut (&table)[N], int vk) {
  for (const Shortcut& s : table)
    if (s.Vk == vk) return &s;
  return nullptr;
}

}  // namespace

// Typing mode 2 becomes 89 and score mode 10 becomes 15, neither of which accepts keys or clicks.
// A repeated call changes nothing: 15 maps to itself and 89 falls through.
void TQuillMainFm::LeaveScreen() {
  ScreenMode = LeavingValueOf(ScreenMode);
}

// Setting the flag on the typing screen also drops the mode to idle, where AcceptsKeys is false,
// so plain keys no longer reach the screen. Clearing it leaves mode and lesson kind alone.
void TQuillMainFm::SetSetupPending(bool pending) {
  SetupPending = pending;
  if (pending && IsTypingScreen(ScreenMode)) {
    ScreenMode = mode::kTypingIdle;
    Lessons.Stage.LessonKind = kRegularStage;
  }
}

void TQuillMainFm::ClickAt(int x, int y) {
  ClickAtShift(x, y, 0);
}

void TQuillMainFm::ClickAtShift(int x, int y, uint32_t shift) {
  const uint32_t s = shift & kShift;
  FormMouseDown(MouseButton::Left, s, x, y);
  // A slide (hold state 50 to 69) must outlast the click that began it, so its release is left to
  // FormKeyUp.
  if (!IsSlideHeld(HoldRepeatState)) FormMouseUp(MouseButton::Left, s, x, y);
}

void TQuillMainFm::ClickControl(ControlId id, uint32_t shift) {
  // Common controls are searched before the screen's own. An id found in neither list, or one
  // without rectangles, is silently dropped.
  const Control* c = FindControl(CommonControls(), id);
  if (c == nullptr) {
    const TScreen* screen = ScreenOwning(ScreenMode);
    const std::vector<Control>* list = screen != nullptr ? screen->Controls() : nullptr;
    if (list != nullptr) c = FindControl(*list, id);
  }
  if (c != nullptr && !c->Rects.empty())
    ClickAtShift(c->Rects.front().X, c->Rects.front().Y, shift);
}

bool TQuillMainFm::ShortcutTableA(int vk) {
  const Shortcut* s = FindShortcut(kTableA, vk);
  if (s == nullptr) return false;
  ClickControl(s->Id);
  return true;
}

// The caller must have checked that the typing screen is up, because F9 sets the mode without
// testing it. True means the key belongs here, even when the meter is already at its limit of 1 or
// 40.
bool TQuillMainFm::ShortcutTableB(int vk, uint32_t shift) {
  if (const Shortcut* s = FindShortcut(kTableB, vk)) {
    ClickControl(s->Id, s->PassShift ? shift : 0);
    return true;
  }
  switch (vk) {
    case vk::kF7:
      if (FeelingMeter > 1) {
        heroine_->ChangeMeter(-1);
        PlayEffect(0);
      }
      return true;
    case vk::kF8:
      if (FeelingMeter < 40) {
        heroine_->ChangeMeter(+1);
        PlayEffect(0);
      }
      return true;
    case vk::kF9:
      PlayEffect(0);
      ScreenMode = mode::kTypingIdle;
      // Running patterns are cancelled and the area restored before the costume changes. The clean
      // screen is taken before Represent brings the problem back.
      Screen.Patterns.CancelPatterns(1);
      Screen.RestoreFromClean(Rect{0, 220, kMainWidth, 374});
      heroine_->ChangeCostumeNow((shift & kShift) ? -1 : +1);
      Screen.Repaint();
      Screen.TakeCleanScreen();
      typing_->Cycle().Represent();
      return true;
    default:
      return false;
  }
}

void TQuillMainFm::FormKeyDown(int vk, uint32_t shift) {
  if (heroine_) heroine_->ResetIdleChatter();
  if (ShuttingDown) return;
  if (shift & (kCtrl | kAlt)) {
    if (TScreen* screen = ScreenOwning(ScreenMode);
        screen != nullptr && screen->EditingText() && screen->EditingShortcut(vk, shift))
      return;
    ShortcutTableA(vk);
    // ScreenMode is read again because a click from table A may have left the typing screen. The
    // two tables share no key, so one press cannot match both.
    if (IsTypingScreen(ScreenMode)) ShortcutTableB(vk, shift);
    return;
  }
  if (!AcceptsKeys(ScreenMode)) return;
  if (TScreen* screen = ScreenOwning(ScreenMode)) screen->KeyDown(vk, shift);
}

// Text is not filtered by AcceptsKeys as plain keys are, so a screen can receive it while it is
// being built or left.
void TQuillMainFm::TextEntered(const std::string& utf8) {
  if (heroine_) heroine_->ResetIdleChatter();
  if (ShuttingDown) return;
  if (TScreen* screen = ScreenOwning(ScreenMode)) screen->TextInput(utf8);
}

void TQuillMainFm::FormKeyUp(int, uint32_t) {
  if (heroine_) heroine_->ResetIdleChatter();
  if (ShuttingDown) return;
  // Releasing any key ends a slide, not just the key that began it.
  if (IsSlideHeld(HoldRepeatState)) FormMouseUp(MouseButton::Left, 0, 0, 0);
}

namespace {

// Where the wheel steps through the stages on every screen: the list and
// Back/Next. The score and weak-point screens add areas of their own.
bool InStageArea(int x, int y) {
  for (int i = 0; i < kVisibleStageRows; ++i)
    if (StageRowRect(i).Contains(x, y)) return true;
  // Both ids must be in the common table with at least one rectangle, as the result is used
  // without a test.
  for (ControlId id : {ControlId::Back, ControlId::Next})
    if (FindControl(CommonControls(), id)->Rects.front().Contains(x, y)) return true;
  return false;
}

}  // namespace

// One wheel step; down is true for a step towards the player.
static void WheelStep(TQuillMainFm& fm, bool down, uint32_t shift, int x, int y) {
  if (fm.HasHeroine()) fm.Hero().ResetIdleChatter();
  if (fm.ShuttingDown) return;
  const int m = fm.ScreenMode;
  if (InStageArea(x, y)) {
    fm.ClickControl(down ? ControlId::Next : ControlId::Back);
    return;
  }
  if (TScreen* screen = fm.ScreenOwning(m);
      screen != nullptr && screen->WheelStep(down, shift, x, y))
    return;
  const int c = fm.CursorShape();
  if (c >= 1 && c < 31) {
    // The heading wraps within -2 to 3: a step down from -2 gives 3, and a step up from 3 gives
    // -2.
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
