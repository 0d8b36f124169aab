// The stage list of the common area with its Back and Next buttons, and the
// stage change that follows a press on them.
#include <array>
#include <memory>

#include "app/QuillMainU.h"
#include "app/ScreenModes.h"
#include "lessons/StageCatalogue.h"
#include "screens/typing/TypingScreen.h"

namespace quill {

namespace {

// The list's rectangle: nine rows, each 5 pixels right of the one above.
constexpr Rect kStageListBox{620, 49, 83 + 5 * (kVisibleStageRows - 1), 15 * kVisibleStageRows};
// The frame lines that cross the list's rectangle stay while the list moves.
constexpr std::array<Rect, 4> kStageListFrame = {Rect{720, 49, 23, 45}, Rect{733, 94, 10, 30},
                                                 Rect{620, 130, 15, 54}, Rect{635, 166, 9, 18}};
// One row in three frames, along the slant of the list.
constexpr const char* kScrollUp = "{-2 -6 0{-2 -6 0{-1 -3 0";
constexpr const char* kScrollDown = "{2  6  0{2  6  0{1  3  0";
constexpr const char* kScrollHold = "000";

// Where list top `top` starts on the strip of stage labels.
Rect StripWindow(int top) {
  return Rect{5 * top, 15 * top, kStageListBox.W, kStageListBox.H};
}

}  // namespace

void TQuillMainFm::DrawStageList() {
  const int current = Lessons.Stage.CurrentStage;
  for (int i = 0; i < kVisibleStageRows; ++i) {
    const int stage = StageListTop + i;
    Screen.CopyToBack(Screen.ButtonSheet, StageLabelSource(stage, stage == current ? 2 : 0),
                      StageRowRect(i));
  }
  Screen.ShowBack(kStageListBox);
}

void TQuillMainFm::BuildStageStrip() {
  // The sheet's lit and selected labels reach into the rectangle around the normal
  // ones; the list moves as one rectangle, so its strip holds only the normal labels
  // on the panel colour (BASE shows it at (731, 51)).
  Surface& strip = Screen.StageLabelStrip;
  strip = Surface(5 * (kStageCount - kVisibleStageRows) + kStageListBox.W, 15 * kStageCount,
                  Screen.BackBuffer.Get(731, 51));
  for (int stage = 0; stage < kStageCount; ++stage)
    strip.Copy(Screen.ButtonSheet, StageLabelSource(stage, 0), 5 * stage, 15 * stage);
}

bool TQuillMainFm::ChangeStage(int stage) {
  if (SetupPending || stage < 0 || stage >= kStageCount) return false;
  StageState& s = Lessons.Stage;
  const int old = s.CurrentStage;
  if (!ChooseStage(s, stage, IsTypingScreen(ScreenMode))) return false;
  SetSetupPending(true);
  Screen.Patterns.CancelPatterns(1);
  // The list moves by one row when the new stage lies just outside it; otherwise it
  // holds for three frames. Then the new stage is set up.
  const int oldTop = StageListTop;
  if (stage < StageListTop) StageListTop = stage;
  if (stage >= StageListTop + kVisibleStageRows) StageListTop = stage - kVisibleStageRows + 1;
  const char* script = StageListTop == oldTop - 1   ? kScrollUp
                       : StageListTop == oldTop + 1 ? kScrollDown
                                                    : kScrollHold;
  auto scroll =
      std::make_unique<THogo4Ptn>(&Screen.MainScreen, kStageListFrame, script,
                                  StripWindow(script == kScrollHold ? StageListTop : oldTop),
                                  kStageListBox, &Screen.StageLabelStrip, &Screen.BackBuffer);
  scroll->OnEnd = [this](TPtn&) {
    DrawStageList();
    SetSetupPending(false);
    SetUpCurrentStage();
  };
  Screen.Patterns.Add(std::move(scroll));
  // The old label goes out and the new one lights up, at their rows once the list
  // has moved; drawn after the list in every frame, so they show over it.
  auto flash = [this](int which, const char* frames) {
    const int row = which - StageListTop;
    if (row < 0 || row >= kVisibleStageRows) return;
    auto p = std::make_unique<TPtn>(&Screen.MainScreen, frames, StageLabelSource(which, 0),
                                    StageRowRect(row), &Screen.ButtonSheet, &Screen.BackBuffer);
    p->FrameGap = 10;
    Screen.Patterns.Add(std::move(p));
  };
  flash(old, "110");
  flash(stage, "112");
  return true;
}

void TQuillMainFm::SetUpCurrentStage() {
  if (TScreen* screen = ScreenOwning(ScreenMode)) screen->StageChanged();
}

void TQuillMainFm::ReturnToTyping(int32_t lessonKind) {
  Lessons.Stage.LessonKind = lessonKind;
  typing_->Open();
}

void TQuillMainFm::StagePressed(const Control& c, int x, int y) {
  if (SetupPending) return;
  if (c.Id == ControlId::StageRow) {
    const int row = StageRowAt(x, y);
    if (row < 0) return;
    ChangeStage(StageListTop + row);
    PlayEffect(0);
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
