// The typing screen around the problem board: the opening sequence, the stage
// list and its Back/Next controls, the switches and the font buttons.
#include <string>

#include "app/QuillMainU.h"
#include "lessons/ContentFiles.h"
#include "lessons/ProblemGenerator.h"
#include "lessons/StageCatalogue.h"
#include "lessons/TDataU.h"
#include "records/Settings.h"
#include "render/Glyphs.h"
#include "render/Instruments.h"
#include "typing/ProblemCycle.h"
#include "heroine/Heroine.h"
#include "heroine/SoundConnect.h"

namespace quill {

namespace {

constexpr int kVisibleStageRows = 9;

// A label of the stage list: row k of the strip, normal, lit or selected.
Rect StageLabelSource(int stage, int state) {
  // Stages run down the sheet and states run across it. Stage 3 selected (state 2) is at x = 5 +
  // 15 + 186 = 206, y = 256 + 45 = 301.
  return Rect{5 + 5 * stage + state * 93, 256 + 15 * stage, 83, 15};
}

Rect StageRowRect(int row) {
  // Rows slant 5 pixels right per step and meet without overlapping, so a point lies in one row at
  // most. Row 8 starts at (660, 169).
  return Rect{620 + 5 * row, 49 + 15 * row, 83, 15};
}

}  // namespace

// Draws the rows into the back buffer and shows them in one go. StageListTop must leave nine valid
// stages below it, since the stage number is not checked here.
void TQuillMainFm::DrawStageList() {
  const int current = Lessons.Stage.CurrentStage;
  for (int i = 0; i < kVisibleStageRows; ++i) {
    const int stage = StageListTop + i;
    Screen.CopyToBack(Screen.ButtonSheet, StageLabelSource(stage, stage == current ? 2 : 0),
                      StageRowRect(i));
  }
  Screen.ShowBack(Rect{620, 49, 83 + 5 * (kVisibleStageRows - 1), 15 * kVisibleStageRows});
}

// False means the change was refused: a set-up is pending, the stage is out of range, or
// ChooseStage declined. True means only that the change has begun; the set-up follows when the
// hold pattern ends.
bool TQuillMainFm::ChangeStage(int stage) {
  if (SetupPending || stage < 0 || stage >= kStageCount) return false;
  StageState& s = Lessons.Stage;
  if (!ChooseStage(s, stage, ScreenMode)) return false;
  // This must come after ChooseStage, which is given the mode that this call may reset to 0.
  SetSetupPending(true);
  Screen.Patterns.CancelPatterns(1);
  // Keep the current stage in view; the list moves by whole rows.
  if (stage < StageListTop) StageListTop = stage;
  // With top 0, stage 9 is just below the view and moves the top to 1. The last stage gives
  // kStageCount - 9, so the list does not run past its end.
  if (stage >= StageListTop + kVisibleStageRows) StageListTop = stage - kVisibleStageRows + 1;
  DrawStageList();
  // The list holds for three frames; then the stage is set up.
  auto hold = std::make_unique<TPtn>(nullptr, "000", Rect{}, Rect{}, nullptr, nullptr);
  // Cancelled is not tested here, unlike in the opening: whenever this callback runs, the flag is
  // cleared and the stage set up, so stage changes do not stay blocked.
  hold->OnEnd = [this](TPtn&) {
    SetSetupPending(false);
    SetUpCurrentStage();
  };
  Screen.Patterns.Add(std::move(hold));
  return true;
}

void TQuillMainFm::SetUpCurrentStage() {
  // The typing screen and its passing states (a view slide, a font change): a
  // stage change there must bring a problem, or the screen would stay blocked.
  if ((ScreenMode >= 0 && ScreenMode <= 9) || ScreenMode == 30 || ScreenMode == 31) {
    ScreenMode = 0;
    Cycle->SetUpStage();
    return;
  }
  // Other screens redraw themselves for the new stage when they exist.
  if (ScreenStageChanged) ScreenStageChanged();
}

// Runs when the cycle reports a finished stage. The back buffer is refilled from the clean screen
// before the repaint, and the stage is set up last, with the regular lesson kind already in place.
void TQuillMainFm::ReturnToTyping() {
  ScreenMode = 0;
  if (Sound* sound = SoundOf(*this)) sound->SelectMusic(1);
  Lessons.Stage.LessonKind = kRegularStage;
  Screen.BackBuffer = Screen.CleanScreen;
  Screen.Repaint();
  Cycle->SetUpStage();
}

// Each step is queued from the end callback of the one before, so a cancelled wait stops the
// chain: its callback returns without queuing more.
void TQuillMainFm::StartOpening() {
  // Wait four frames, start the animated pointer, wait four more, show the
  // keyboard image, then bring the stage list in and select stage 0.
  auto first = std::make_unique<TPtn>(nullptr, Spaces(3), Rect{}, Rect{}, nullptr, nullptr);
  first->OnEnd = [this](TPtn& sender) {
    if (sender.Cancelled) return;
    // Only the start-up pointer (shape 34) is woken; a parked pointer or one that has already
    // changed shape is left as it is.
    if (!PointerParked && cursor_ == 34) {
      SetCursorShape(33);
      PlayEffect(3);
    }
    auto second = std::make_unique<TPtn>(nullptr, Spaces(3), Rect{}, Rect{}, nullptr, nullptr);
    second->OnEnd = [this](TPtn& s2) {
      if (s2.Cancelled) return;
      platform_.MusicPause();
      KeyWindowReady = true;
      Panel->DrawKeyboardFrame(1);
      // She greets the player (or, without her voice files, a short pause).
      if (Heroine* h = HeroineOf(*this))
        h->OpeningGreeting([this] { OpeningStageList(); });
      else
        OpeningStageList();
    };
    Screen.Patterns.Add(std::move(second));
  };
  Screen.Patterns.Add(std::move(first));
}

// Reached either from the end of the greeting or directly when there is no heroine. The music
// paused in StartOpening restarts here if the setting is on and a restart callback is set.
void TQuillMainFm::OpeningStageList() {
  {
    {
      if (ProgramSettings.MusicOn && RestartMusic) RestartMusic();
      // The nine rows light up together, then the first stage is chosen.
      TPtn* last = nullptr;
      for (int i = 0; i < kVisibleStageRows; ++i) {
        const Rect row = StageRowRect(i);
        auto p = std::make_unique<TPtn>(&Screen.MainScreen, "0@1    10@1    10@1    10",
                                        StageLabelSource(StageListTop + i, 0), row,
                                        &Screen.ButtonSheet, &Screen.BackBuffer);
        p->FrameGap = 10;
        last = &Screen.Patterns.Add(std::move(p));
      }
      PlayEffect(3);
      // All nine patterns have the same frames and gap, so the last one's end stands for the whole
      // group.
      last->OnEnd = [this](TPtn& s3) {
        if (s3.Cancelled) return;
        Lessons.Stage.CurrentStage = 0;
        Lessons.Stage.LessonKind = kRegularStage;
        // The restored area spans x 600 to 750 and y 40 to 190, which covers the whole list (620
        // to 743, 49 to 184). CurrentStage is set first so that DrawStageList shows stage 0 as
        // selected.
        Screen.RestoreFromClean(Rect{600, 40, 150, 150});
        DrawStageList();
        PlayEffect(0);
        LastSecondTick = platform_.TickCount();
        SetSetupPending(false);
        SetUpCurrentStage();
      };
    }
  }
}

// The value is only read here; its opposite is handed to the panel with the switch number.
void TQuillMainFm::ToggleSwitch(const Control&, int which, bool& value) {
  const bool on = !value;
  Panel->SetSwitch(which, on);
  PlayEffect(on ? 0 : 1);
}

// Cycle must exist before this call, because two of its callbacks are assigned at once. The
// handlers capture this form, so they must not be called after it is gone.
void TQuillMainFm::RegisterTypingScreen() {
  ReadyKeys = [this](int vk) { Cycle->ReadyKeys(vk); };
  TypingKeys = [this](int vk, uint32_t shift) { Cycle->TypingKeys(vk, shift); };
  FinishedKeys = [this](int vk) { Cycle->FinishedKeys(vk); };
  UnitTimerTick = [this] { Cycle->UnitTimerTick(); };
  RepresentProblem = [this] { Cycle->Represent(); };
  DrawNumber = [this](const std::string& t, int x, int y, int style) {
    Glyph->DrawNumber(t, x, y, style);
  };
  StageStep = [this](int delta) { return ChangeStage(Lessons.Stage.CurrentStage + delta); };
  Cycle->StageFinished = [this] { ReturnToTyping(); };
  Cycle->ChangeMeter = [this](int delta) {
    if (ChangeMeter) ChangeMeter(delta);
  };

  auto stageButton = [this](int delta, int holdState) {
    return [this, delta, holdState](int, int, uint32_t) {
      if (SetupPending) return;
      const int target = Lessons.Stage.CurrentStage + delta;
      // At either end of the list only the refusal sound plays. The hold state stays untouched, so
      // no repeat starts.
      if (target < 0 || target >= kStageCount) {
        PlayEffect(1);
        return;
      }
      // The fixed points must lie inside Back and Next, since the result is dereferenced without a
      // test.
      const Control& c =
          *HitControl(CommonControls(), delta < 0 ? 609 : 634, delta < 0 ? 17 : 32, false);
      FlashControl(c.Rects.front(), c.Sheet, nullptr);
      ChangeStage(target);
      PlayEffect(0);
      // 30 and 40 are the first values of the Back and Next hold delays, which lead to repeating
      // at 39 and 49.
      HoldRepeatState = holdState;
    };
  };
  ControlActions[ControlId::Back] = stageButton(-1, 30);
  ControlActions[ControlId::Next] = stageButton(+1, 40);
  ControlActions[ControlId::StageRow] = [this](int x, int y, uint32_t) {
    if (SetupPending) return;
    for (int i = 0; i < kVisibleStageRows; ++i) {
      if (!StageRowRect(i).Contains(x, y)) continue;
      // The stage is worked out before ChangeStage, which may move StageListTop.
      const int stage = StageListTop + i;
      auto flash = std::make_unique<TPtn>(&Screen.MainScreen, "110", StageLabelSource(stage, 0),
                                          StageRowRect(i), &Screen.ButtonSheet, &Screen.BackBuffer);
      flash->FrameGap = 10;
      Screen.Patterns.Add(std::move(flash));
      ChangeStage(stage);
      PlayEffect(0);
      return;
    }
  };
  auto toggle = [this](ControlId id, int which, bool& value) {
    // The setting is captured by reference, so each press sees its current value. The control is
    // looked up at the press, and an id in neither list does nothing.
    ControlActions[id] = [this, id, which, &value](int, int, uint32_t) {
      const Control* c = nullptr;
      for (const auto* list : {&CommonControls(), &TypingControls()})
        for (const Control& k : *list)
          if (k.Id == id) c = &k;
      if (c != nullptr) ToggleSwitch(*c, which, value);
    };
  };
  toggle(ControlId::Question, kSwitchQuestionVoice, ProgramSettings.QuestionVoiceOn);
  toggle(ControlId::Answer, kSwitchAnswerVoice, ProgramSettings.AnswerVoiceOn);
  toggle(ControlId::Music, kSwitchMusic, ProgramSettings.MusicOn);
  toggle(ControlId::GaugeReaction, kSwitchGaugeReaction, ProgramSettings.GaugeReactionOn);
  toggle(ControlId::Spell, kSwitchSpell, ProgramSettings.SpellSupportOn);
  auto fontButton = [this](bool big) {
    return [this, big](int, int, uint32_t shift) {
      if (SetupPending || ScreenMode > 9) return;
      const int wait = Glyph->StepFontStyle(big, (shift & kShift) != 0);
      PlayEffect(0);
      Screen.Patterns.CancelPatterns(1);
      // Mode 31 takes no plain keys or screen clicks and fails the test above, so a second font
      // press is ignored until the wait ends and the mode returns to 0.
      ScreenMode = 31;
      auto p = std::make_unique<TPtn>(nullptr, Spaces(wait - 1), Rect{}, Rect{}, nullptr, nullptr);
      p->OnEnd = [this](TPtn&) {
        ScreenMode = 0;
        Cycle->Represent();
      };
      Screen.Patterns.Add(std::move(p));
    };
  };
  ControlActions[ControlId::MiniFont] = fontButton(false);
  ControlActions[ControlId::GreatFont] = fontButton(true);
}

// Builds one list per embedded text, one sentence per line, in file order. Blank lines are
// skipped, and an empty text leaves its list empty.
KeySentenceSet DefaultKeySentencesFromContent() {
  KeySentenceSet set;
  for (int i = 0; i < kKeySentenceLists; ++i) {
    const std::string_view bytes = EmbeddedContent("keysentences" + std::to_string(i) + ".txt");
    size_t start = 0;
    while (start < bytes.size()) {
      size_t end = bytes.find('\n', start);
      // A last line without a newline still counts. For "ab\r\ncd" the first pass ends at 3 and
      // keeps "ab"; the second ends at 6 and keeps "cd"; start then becomes 7 and the loop stops.
      if (end == std::string_view::npos) end = bytes.size();
      std::string_view line = bytes.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!line.empty()) set[static_cast<size_t>(i)].push_back(Utf8ToText(line));
      start = end + 1;
    }
  }
  return set;
}

}  // namespace quill
