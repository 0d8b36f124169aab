// The stage list of the common area with its Back and Next buttons, and the
// stage change that follows a press on them.
#include <memory>

#include "app/QuillMainU.h"
#include "app/ScreenModes.h"
#include "lessons/StageCatalogue.h"
#include "screens/typing/TypingScreen.h"

namespace quill {

void TQuillMainFm::DrawStageList() {
  const int current = Lessons.Stage.CurrentStage;
  for (int i = 0; i < kVisibleStageRows; ++i) {
    const int stage = StageListTop + i;
    Screen.CopyToBack(Screen.ButtonSheet, StageLabelSource(stage, stage == current ? 2 : 0),
                      StageRowRect(i));
  }
  Screen.ShowBack(Rect{620, 49, 83 + 5 * (kVisibleStageRows - 1), 15 * kVisibleStageRows});
}

bool TQuillMainFm::ChangeStage(int stage) {
  if (SetupPending || stage < 0 || stage >= kStageCount) return false;
  StageState& s = Lessons.Stage;
  if (!ChooseStage(s, stage, IsTypingScreen(ScreenMode))) return false;
  SetSetupPending(true);
  Screen.Patterns.CancelPatterns(1);
  // Keep the current stage in view; the list moves by whole rows.
  if (stage < StageListTop) StageListTop = stage;
  if (stage >= StageListTop + kVisibleStageRows) StageListTop = stage - kVisibleStageRows + 1;
  DrawStageList();
  // The list holds for three frames; then the stage is set up.
  auto hold = std::make_unique<TPtn>(nullptr, "000", Rect{}, Rect{}, nullptr, nullptr);
  hold->OnEnd = [this](TPtn&) {
    SetSetupPending(false);
    SetUpCurrentStage();
  };
  Screen.Patterns.Add(std::move(hold));
  return true;
}

void TQuillMainFm::SetUpCurrentStage() {
  if (TScreen* screen = ScreenOwning(ScreenMode)) screen->StageChanged();
}

void TQuillMainFm::ReturnToTyping() {
  Lessons.Stage.LessonKind = kRegularStage;
  typing_->Open();
}

void TQuillMainFm::StagePressed(const Control& c, int x, int y) {
  if (SetupPending) return;
  if (c.Id == ControlId::StageRow) {
    for (int i = 0; i < kVisibleStageRows; ++i) {
      if (!StageRowRect(i).Contains(x, y)) continue;
      const int stage = StageListTop + i;
      auto flash = std::make_unique<TPtn>(&Screen.MainScreen, "110", StageLabelSource(stage, 0),
                                          StageRowRect(i), &Screen.ButtonSheet, &Screen.BackBuffer);
      flash->FrameGap = 10;
      Screen.Patterns.Add(std::move(flash));
      ChangeStage(stage);
      PlayEffect(0);
      return;
    }
    return;
  }
  const bool back = c.Id == ControlId::Back;
  const int target = Lessons.Stage.CurrentStage + (back ? -1 : +1);
  if (target < 0 || target >= kStageCount) {
    PlayEffect(1);
    return;
  }
  FlashControl(c.Rects.front(), c.Sheet, nullptr);
  ChangeStage(target);
  PlayEffect(0);
  HoldRepeatState = back ? hold::kBackPressed : hold::kNextPressed;
}

}  // namespace quill
