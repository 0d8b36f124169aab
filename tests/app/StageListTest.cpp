// The stage list of the common area: it moves a row at a time along its slant, the
// frame lines across it stay, and the old and the new label flash.
#include "SurfaceCompare.h"
#include "app/AppFixture.h"
#include "app/ScreenModes.h"

namespace quill {
namespace {

class StageListTest : public AppTest {
 protected:
  const Surface& Window() { return Plat().WindowOf(WindowId::Main).Screen; }
  // The window shows stage `stage`'s label in `state` at (x, y).
  bool ShowsLabel(int stage, int state, int x, int y) {
    const Rect from = StageLabelSource(stage, state);
    return SameRegion(Window(), Rect{x, y, from.W, from.H}, Main().Screen.ButtonSheet, from);
  }
  // The frame lines across the list, as CleanScreen holds them.
  bool FrameKept() {
    for (const Rect& r : {Rect{720, 49, 23, 45}, Rect{733, 94, 10, 30}, Rect{620, 130, 15, 54},
                          Rect{635, 166, 9, 18}})
      if (!SameRegion(Window(), r, Main().Screen.CleanScreen, r)) return false;
    return true;
  }
};

TEST_F(StageListTest, NextPastTheLastRowMovesTheListOneRowAlongItsSlant) {
  Start();
  Run("click 700 175\nframes 30");  // row 8: stage 8 becomes current, the list holds
  ASSERT_EQ(Main().Lessons.Stage.CurrentStage, 8);
  ASSERT_EQ(Main().StageListTop, 0);
  Run("key ctrl+N");
  EXPECT_EQ(Main().StageListTop, 1);
  EXPECT_TRUE(Main().SetupPending);
  // Each frame the labels move up-left by (2, 6), (4, 12), then the whole row; the old
  // and the new label flash lit at their new rows meanwhile.
  const struct { int Dx, Dy; } steps[] = {{2, 6}, {4, 12}, {5, 15}};
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    Run("frames 1");
    EXPECT_TRUE(ShowsLabel(3, 0, 620 + 5 * 3 - steps[f].Dx, 49 + 15 * 3 - steps[f].Dy));
    EXPECT_TRUE(FrameKept());
    const char* newLabel = f < 2 ? "lit" : "selected";
    EXPECT_TRUE(ShowsLabel(9, f < 2 ? 1 : 2, 620 + 5 * 8, 49 + 15 * 8)) << newLabel;
    EXPECT_TRUE(ShowsLabel(8, f < 2 ? 1 : 0, 620 + 5 * 7, 49 + 15 * 7));
  }
  Run("frames 1");
  EXPECT_FALSE(Main().SetupPending);
  for (int row = 0; row < kVisibleStageRows; ++row)
    EXPECT_TRUE(ShowsLabel(1 + row, row == 8 ? 2 : 0, 620 + 5 * row, 49 + 15 * row)) << row;
  EXPECT_TRUE(SameRegion(Window(), Rect{600, 40, 160, 160}, Main().Screen.BackBuffer,
                         Rect{600, 40, 160, 160}));
}

TEST_F(StageListTest, BackAboveTheFirstRowMovesDownAndARowClickHolds) {
  Start();
  Run("click 700 175\nframes 30\nkey ctrl+N\nframes 30");  // stage 9, list from stage 1
  ASSERT_EQ(Main().StageListTop, 1);
  Run("click 640 57\nframes 30\nkey ctrl+B");  // row 0 (stage 1), then Back to stage 0
  EXPECT_EQ(Main().StageListTop, 0);
  Run("frames 1");
  EXPECT_TRUE(ShowsLabel(4, 0, 620 + 5 * 3 + 2, 49 + 15 * 3 + 6));
  EXPECT_TRUE(FrameKept());
  Run("frames 3");
  EXPECT_TRUE(ShowsLabel(0, 2, 620, 49));
  EXPECT_TRUE(ShowsLabel(1, 0, 625, 64));
  // A row in view: the list stays where it is for three frames while the labels flash.
  Run("frames 30\nclick 650 110");  // row 4: stage 4
  for (int f = 0; f < 3; ++f) {
    Run("frames 1");
    EXPECT_TRUE(ShowsLabel(2, 0, 630, 79)) << f;
    EXPECT_TRUE(ShowsLabel(4, f < 2 ? 1 : 2, 640, 109)) << f;
    EXPECT_TRUE(ShowsLabel(0, f < 2 ? 1 : 0, 620, 49)) << f;
  }
  EXPECT_EQ(Main().Lessons.Stage.CurrentStage, 4);
}

TEST_F(StageListTest, BackOnTheTypingScreenTheListShowsTheCurrentStage) {
  Start();
  Run("click 700 175\nframes 30\nkey ctrl+N\nframes 30");  // stage 9, the list from stage 1
  Main().ReturnToTyping();
  Run("frames 1");
  for (int row = 0; row < kVisibleStageRows; ++row)
    EXPECT_TRUE(ShowsLabel(1 + row, row == 8 ? 2 : 0, 620 + 5 * row, 49 + 15 * row)) << row;
}

}  // namespace
}  // namespace quill
