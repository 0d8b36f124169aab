// Press, move and release on the main window: the common controls, then the
// current screen's, then dragging the window or parking the pointer on empty
// space. Also what the common controls do.
#include "app/QuillMainU.h"
#include "app/ScreenModes.h"
#include "heroine/Heroine.h"
#include "heroine/Sound.h"
#include "records/Settings.h"
#include "ui/ControlHints.h"
#include "ui/QuillChipHintU.h"
#include "ui/QuillKeyU.h"
#include "ui/QuillRirekiU.h"

namespace quill {

// Sorts mouse input on the main window and starts what it asks for. FormMouseDown stores the
// press, then tries character boxes (right button only), common controls, the current screen's
// controls and empty space, stopping at the first that takes it. Controls answer with a flash
// whose callback acts when it ends, or with a HoldRepeatState that later moves and frames act on.
// FormMouseMove reads that state to choose between dragging, sliding, selecting and turning the
// pointer, and FormMouseUp ends it.
void TQuillMainFm::FlashControl(const Rect& control, const Rect& sheetSource,
                                std::function<void()> done) {
  auto p = std::make_unique<TPtn>(&Screen.MainScreen, "1222210", sheetSource, control,
                                  &Screen.ButtonSheet, &Screen.BackBuffer);
  if (done) {
    p->OnEnd = [done = std::move(done)](TPtn& sender) {
      // A cancelled flash drops its action, so the callback runs only after a flash that played to
      // its end.
      if (!sender.Cancelled) done();
    };
  }
  Screen.Patterns.Add(std::move(p));
}

void TQuillMainFm::FlashSpeedButton(const Control& c) {
  auto p = std::make_unique<TPtn>(&Screen.MainScreen, "1222210", c.Sheet, c.Rects.front(),
                                  &Screen.ButtonSheet, &Screen.BackBuffer);
  p->OnAfterDraw = [this](TPtn&) { sound_->DrawSpeedSlider(); };
  Screen.Patterns.Add(std::move(p));
}

void TQuillMainFm::ToggleSwitch(int which, bool& value) {
  // This method only reads value, to work out the opposite setting that it hands to the panel.
  const bool on = !value;
  Panel->SetSwitch(which, on);
  PlayEffect(on ? 0 : 1);
}

void TQuillMainFm::CommonControlPressed(const Control& c, int x, int y, uint32_t) {
  switch (c.Id) {
    case ControlId::Exit:
      // Cancelling comes before FlashControl adds the exit flash, so the new flash is not in the
      // list when the others are cancelled.
      Screen.Patterns.CancelPatterns(1);
      LeaveScreen();
      // RequestClose only sets a flag; AfterEvent closes the window once the timer event that
      // ended the flash has been handled.
      FlashControl(c.Rects.front(), c.Sheet, [this] { RequestClose(); });
      PlayEffect(0);
      // While this shape is up, FormMouseDown turns further presses away, so a second press cannot
      // start another exit.
      SetCursorShape(pointer::kPressed);
      return;
    case ControlId::Mini:
      FlashControl(c.Rects.front(), c.Sheet, [this] { platform_.MinimiseApplication(); });
      PlayEffect(0);
      SetCursorShape(pointer::kPressed);
      return;
    case ControlId::StageRow:
    case ControlId::Back:
    case ControlId::Next:
      StagePressed(c, x, y);
      return;
    case ControlId::VoiceSlider:
      sound_->SliderPressed(x);
      // From here FormMouseMove sends each x to the slider until the button is released.
      HoldRepeatState = hold::kSliderDrag;
      SetCursorShape(pointer::kPressed);
      sound_->PlayEffect(kEffectConfirm);
      return;
    case ControlId::Down:
    case ControlId::Up: {
      const bool down = c.Id == ControlId::Down;
      FlashSpeedButton(c);
      HoldRepeatState = down ? hold::kDownPressed : hold::kUpPressed;
      // The press itself makes the first step, for example from speed 5 to 4 on Down; holding on
      // leaves further steps to HoldRepeatStep. The hold state is set even when this step is
      // refused.
      const bool moved = sound_->SetVoiceSpeed(ProgramSettings.VoiceSpeed + (down ? -1 : +1));
      sound_->PlayEffect(moved ? kEffectConfirm : kEffectRefuse);
      return;
    }
    case ControlId::Question:
      ToggleSwitch(kSwitchQuestionVoice, ProgramSettings.QuestionVoiceOn);
      return;
    case ControlId::Answer:
      ToggleSwitch(kSwitchAnswerVoice, ProgramSettings.AnswerVoiceOn);
      return;
    case ControlId::Music:
      ToggleSwitch(kSwitchMusic, ProgramSettings.MusicOn);
      return;
    case ControlId::GaugeReaction:
      ToggleSwitch(kSwitchGaugeReaction, ProgramSettings.GaugeReactionOn);
      return;
    case ControlId::KeyBoard:
      // Until the opening has started the floating keyboard there is nothing to toggle.
      if (KeyWindowReady) keyFm_->Toggle();
      // The effect sounds whether or not the keyboard was ready to toggle.
      PlayEffect(2);
      return;
    default:
      return;
  }
}

bool TQuillMainFm::HintOrAct(const std::string& title, const std::string& text) {
  if (pressButton_ != MouseButton::Right) return false;
  int left = 0, top = 0;
  platform_.WindowPosition(WindowId::Main, left, top);
  // The press is in window coordinates and the hint needs screen ones: a window at (200, 100)
  // pressed at (30, 40) gives (230, 140).
  chipHint_->ShowChipHint(left + pressX_, top + pressY_, text, title);
  return true;
}

void TQuillMainFm::FormMouseDown(MouseButton button, uint32_t shift, int x, int y) {
  // 1.
  if (heroine_) heroine_->ResetIdleChatter();
  if (ShuttingDown || cursor_ >= pointer::kPressed || cursor_ == pointer::kHidden) return;
  PointerHeading = 0;
  PointerHeadingVotes = 0;
  // 2.
  pressButton_ = button;
  pressX_ = x;
  pressY_ = y;
  // 2. A right press on a character box: its history, before any control.
  if (button == MouseButton::Right) {
    const int unit = Screen.Clicks.FindClick(x, y);
    if (unit >= 0) {
      rirekiFm_->OpenHistory(unit);
      return;
    }
  }
  // 3, 4. Controls: the common ones, then the current screen's.
  TScreen* screen = ScreenOwning(ScreenMode);
  const Control* hit = HitControl(CommonControls(), x, y, HoldRepeatState != hold::kIdle);
  // Remembers which list the hit came from. A hit that is not common came from the screen's own
  // list, so screen is not null where it is used below.
  const bool common = hit != nullptr;
  if (hit == nullptr && screen != nullptr && AcceptsClicks(ScreenMode)) {
    if (const std::vector<Control>* list = screen->Controls()) hit = HitControl(*list, x, y, false);
  }
  if (hit != nullptr) {
    if (button == MouseButton::Right) {
      if (Watcher != nullptr) Watcher->HintRequested(*hit, x, y);
      std::string title, text;
      const HintFacts facts{ProgramSettings.VoiceSpeed, StageListTop, Lessons.Stage.ProblemNumber,
                            ProblemCount(Lessons.Stage)};
      CommonControlHint(*hit, x, y, facts, title, text);
      if (!common) screen->HintFor(*hit, title, text);
      HintOrAct(title, text);
      return;
    }
    // A display-only control does nothing on a left press but still uses it up, so the press never
    // reaches the window drag below.
    if (button == MouseButton::Left && !hit->DisplayOnly) {
      if (Watcher != nullptr) Watcher->ControlPressed(*hit);
      if (common)
        CommonControlPressed(*hit, x, y, shift);
      else
        screen->ControlPressed(*hit, x, y, shift);
    }
    return;
  }
  // 5. Empty space.
  if (button == MouseButton::Right) {
    // Only a moving pointer (1 to 30) or a fully parked one (34) can change over; presses during
    // shapes 31 to 33 leave the animation alone. PointerParked tells PointerAnimationStep which
    // way to run.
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
    // The press that ends text editing is used up by it; dragging the window takes another press.
    if (screen != nullptr && screen->EditingText()) {
      screen->StopEditing();
      return;
    }
    StartDrag(x, y);
  }
}

void TQuillMainFm::FormMouseMove(uint32_t, int x, int y) {
  if (ShuttingDown) return;
  const int h = HoldRepeatState;
  if (h == hold::kWindowDrag) {
    // The pointer keeps its client position, so the press position stays valid.
    int left = 0, top = 0;
    platform_.WindowPosition(WindowId::Main, left, top);
    // If the press was at x 100 and the pointer is now at 103, the window moves 3 to the right and
    // the pointer is back at 100 within it, so the same movement is not counted twice.
    const int dx = x - dragPressX_;
    const int dy = y - dragPressY_;
    if (dx != 0 || dy != 0) {
      platform_.MoveWindow(WindowId::Main, left + dx, top + dy);
      MoveKeyWindowBy(dx, dy);
    }
    return;
  }
  if (h == hold::kSliderDrag) {
    sound_->SliderDragged(x);
    return;
  }
  if (h == hold::kTextSelect) {
    if (TScreen* screen = ScreenOwning(ScreenMode)) screen->PointerDragged(x, y);
    return;
  }
  if (HoldsPointerHeading(h)) return;
  PointerHeadingFromMove(x, y);
}

void TQuillMainFm::FormMouseUp(MouseButton, uint32_t, int, int) {
  if (heroine_) heroine_->ResetIdleChatter();
  // With nothing held the pointer is left alone; resetting it here would cut short the parking
  // animation that a right press has just started.
  if (HoldRepeatState == hold::kIdle) return;
  // This has to read the state before the next line clears it, or a held slide would never be told
  // of its release.
  if (IsSlideHeld(HoldRepeatState)) heroine_->SlideReleased();
  HoldRepeatState = hold::kIdle;
  ResetPointer();
}

}  // namespace quill
