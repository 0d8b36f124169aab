// The opening sequence: the animated pointer, the keyboard image, her greeting,
// the stage list lighting up and the title panel opening, then the first stage.
#include <memory>

#include "app/QuillMainU.h"
#include "app/ScreenModes.h"
#include "heroine/Heroine.h"
#include "heroine/Sound.h"
#include "lessons/StageCatalogue.h"
#include "records/Settings.h"
#include "render/Instruments.h"
#include "ui/QuillKeyU.h"

namespace quill {

void TQuillMainFm::StartOpening() {
  // Wait four frames, start the animated pointer, wait four more, show the
  // keyboard image, then bring the stage list in and select stage 0.
  auto first = std::make_unique<TPtn>(nullptr, Spaces(3), Rect{}, Rect{}, nullptr, nullptr);
  first->OnEnd = [this](TPtn& sender) {
    if (sender.Cancelled) return;
    if (!PointerParked && cursor_ == 34) {
      SetCursorShape(33);
      PlayEffect(3);
    }
    auto second = std::make_unique<TPtn>(nullptr, Spaces(3), Rect{}, Rect{}, nullptr, nullptr);
    second->OnEnd = [this](TPtn& s2) {
      if (s2.Cancelled) return;
      platform_.MusicPause();
      // The floating keyboard is switched on; the keyboard image parks it.
      KeyWindowReady = true;
      keyFm_->SetVisible(true);
      Panel->DrawKeyboardFrame(1);
      // She greets the player (or, without her voice files, a short pause).
      heroine_->OpeningGreeting([this] { OpeningStageList(); });
    };
    Screen.Patterns.Add(std::move(second));
  };
  Screen.Patterns.Add(std::move(first));
}

void TQuillMainFm::OpeningStageList() {
  if (ProgramSettings.MusicOn) sound_->StartMusic(sound_->CurrentPiece());
  // The title panel opens with them; it goes first, so that it is done (and in
  // CleanScreen) when the first problem restores its band.
  Panel->DrawTitlePanel(1);
  // The nine rows light up together, then the first stage is chosen.
  TPtn* last = nullptr;
  for (int i = 0; i < kVisibleStageRows; ++i) {
    const Rect row = StageRowRect(i);
    auto p = std::make_unique<TPtn>(&Screen.MainScreen, "0@1    10@1    10@1    10",
                                    StageLabelSource(StageListTop + i, 0), row, &Screen.ButtonSheet,
                                    &Screen.BackBuffer);
    p->FrameGap = 10;
    last = &Screen.Patterns.Add(std::move(p));
  }
  PlayEffect(3);
  last->OnEnd = [this](TPtn& s3) {
    if (s3.Cancelled) return;
    Lessons.Stage.CurrentStage = 0;
    Lessons.Stage.LessonKind = kRegularStage;
    // The rows grew past their rectangles while lighting up: show the restored
    // area whole, not only the rows.
    const Rect listArea{600, 40, 150, 150};
    Screen.RestoreFromClean(listArea);
    Screen.ShowBack(listArea);
    DrawStageList();
    PlayEffect(0);
    LastSecondTick = platform_.TickCount();
    SetSetupPending(false);
    SetUpCurrentStage();
  };
}

}  // namespace quill
