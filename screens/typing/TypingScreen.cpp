#include "screens/typing/TypingScreen.h"

#include <memory>

#include "app/QuillMainU.h"
#include "app/ScreenModes.h"
#include "heroine/Heroine.h"
#include "heroine/Sound.h"
#include "records/Settings.h"
#include "render/Glyphs.h"
#include "render/Instruments.h"

namespace quill {

TypingScreen::TypingScreen(TQuillMainFm& fm) : fm_(fm), cycle_(fm) {}

bool TypingScreen::OwnsMode(int mode) const {
  return IsTypingScreenOrPassing(mode);
}

void TypingScreen::Open() {
  ShowScreen();
  cycle_.SetUpStage();
}

void TypingScreen::ShowScreen() {
  fm_.ScreenMode = mode::kTypingIdle;
  fm_.Audio().SelectMusic(1);
  fm_.Screen.BackBuffer = fm_.Screen.CleanScreen;
  // CleanScreen holds the list as it was when it was taken: the rows follow the
  // current stage.
  fm_.DrawStageList();
  fm_.Screen.Repaint();
}

void TypingScreen::KeyDown(int vk, uint32_t shift) {
  switch (fm_.ScreenMode) {
    case mode::kReady:
      cycle_.ReadyKeys(vk);
      break;
    case mode::kTyping:
    case mode::kFreeTyping:
      cycle_.TypingKeys(vk, shift);
      break;
    case mode::kProblemFinished:
      cycle_.FinishedKeys(vk);
      break;
    default:
      break;
  }
}

void TypingScreen::FrameStep() {
  const int m = fm_.ScreenMode;
  if (m == mode::kReady) {
    fm_.Audio().ReadingTick();
    fm_.StartPlateBlinkStep();
  } else if (IsTypingInProgress(m)) {
    fm_.WorkClockTick();
    cycle_.UnitTimerTick();
  }
}

void TypingScreen::StageChanged() {
  // Also from a view slide or a font change: a stage change there must bring a
  // problem, or the screen would stay blocked. Not while the screen is left.
  if (fm_.ScreenMode == mode::kTypingLeaving) return;
  fm_.ScreenMode = mode::kTypingIdle;
  cycle_.SetUpStage();
}

void TypingScreen::ControlPressed(const Control& c, int, int, uint32_t shift) {
  switch (c.Id) {
    case ControlId::WeakPoint:
    case ControlId::Score:
    case ControlId::ReactionEditor:
    case ControlId::Help:
      if (fm_.SetupPending) return;
      fm_.SwitchScreen(c.Id == ControlId::WeakPoint        ? ScreenId::Weak
                       : c.Id == ControlId::Score          ? ScreenId::Score
                       : c.Id == ControlId::ReactionEditor ? ScreenId::Editor
                                                           : ScreenId::Help,
                       c);
      return;
    case ControlId::Tea:
      fm_.SwitchScreen(ScreenId::Tea, c);
      return;
    case ControlId::High:
    case ControlId::Low:
      fm_.Hero().SlidePressed(c.Id == ControlId::High ? -1 : +1);
      return;
    case ControlId::MiniFont:
    case ControlId::GreatFont:
      FontButton(c.Id == ControlId::GreatFont, shift);
      return;
    case ControlId::Spell:
      fm_.ToggleSwitch(kSwitchSpell, ProgramSettings.SpellSupportOn);
      return;
    default:
      return;
  }
}

void TypingScreen::HintFor(const Control& c, std::string& title, std::string&) const {
  if (c.Id == ControlId::High || c.Id == ControlId::Low)
    title += ViewpointShown(fm_.Hero().Viewpoint()) + "]";
}

void TypingScreen::FontButton(bool big, uint32_t shift) {
  if (fm_.SetupPending || !IsTypingScreen(fm_.ScreenMode)) return;
  const int wait = fm_.Glyph->StepFontStyle(big, (shift & kShift) != 0);
  fm_.PlayEffect(0);
  fm_.Screen.Patterns.CancelPatterns(1);
  fm_.ScreenMode = mode::kFontChange;
  auto p = std::make_unique<TPtn>(nullptr, Spaces(wait - 1), Rect{}, Rect{}, nullptr, nullptr);
  p->OnEnd = [this](TPtn&) {
    // The number has flashed to its final colour; the band the problem restores
    // from CleanScreen holds it, so it goes there too.
    Compositor& sc = fm_.Screen;
    sc.CleanScreen.Copy(sc.BackBuffer, kStyleNumberArea, kStyleNumberArea);
    fm_.ScreenMode = mode::kTypingIdle;
    cycle_.Represent();
  };
  fm_.Screen.Patterns.Add(std::move(p));
}

}  // namespace quill
