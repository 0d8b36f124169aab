#include "app/AppFixture.h"
#include "heroine/Heroine.h"
#include "records/StageScores.h"
#include "render/Glyphs.h"
#include "SurfaceCompare.h"

namespace quill {
namespace {

TEST_F(AppTest, AFrameEveryFifthTimerEvent) {
  Start();
  int* frames = CountFrames();
  driver->AdvanceMs(10);  // tick 10: 10 ms since the last step at 0
  const int afterFirst = *frames;
  driver->AdvanceMs(40);  // tick 50
  EXPECT_EQ(*frames - afterFirst, 1);
  driver->AdvanceMs(490);
  EXPECT_EQ(*frames - afterFirst, 10);
}

TEST_F(AppTest, LateTimerEventsStepEveryTimeWithoutCatchingUp) {
  Start();
  int* frames = CountFrames();
  PlatformEvent timer;
  timer.Kind = PlatformEvent::Type::Timer;
  // A stalled loop: each event comes 120 ms after the last one.
  for (int i = 0; i < 5; ++i) {
    Plat().Tick += 120;
    driver->Send(timer);
  }
  EXPECT_EQ(*frames, 5);
  // Two events in the same millisecond: only the first steps.
  Plat().Tick += 60;
  driver->Send(timer);
  driver->Send(timer);
  EXPECT_EQ(*frames, 6);
}

TEST_F(AppTest, OneTickPerFrameStepsEveryFrameDespiteJitter) {
  // The real window ticks once a frame; its ticks arrive a little early or late.
  Start();
  int* frames = CountFrames();
  PlatformEvent timer;
  timer.Kind = PlatformEvent::Type::Timer;
  const int gaps[] = {50, 49, 51, 48, 53, 47, 50};
  for (int gap : gaps) {
    Plat().Tick += static_cast<uint32_t>(gap);
    driver->Send(timer);
  }
  EXPECT_EQ(*frames, 7);
  // Far too early is no frame: 30 ms after the last step.
  Plat().Tick += 30;
  driver->Send(timer);
  EXPECT_EQ(*frames, 7);
}

TEST_F(AppTest, WorkClockCountsOnlyWhileTyping) {
  Start();
  struct Case {
    int mode;
    bool counts;
  } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, false}, {10, false}, {30, false}};
  for (const Case& c : cases) {
    Main().ScreenMode = c.mode;
    Main().LastSecondTick = Plat().Tick;
    const int before = Main().WorkSeconds;
    driver->AdvanceMs(3100);
    EXPECT_EQ(Main().WorkSeconds - before, c.counts ? 3 : 0) << "mode " << c.mode;
  }
}

TEST_F(AppTest, WorkClockStopsAtNineHoursAndCreditsWholeMinutes) {
  Start();
  auto work = [](int stage) { return StageTable[static_cast<size_t>(stage)].Work; };
  const int work4 = work(4), work7 = work(7);
  const int tea = Main().Hero().BreakSuggestionSeconds;
  Main().ScreenMode = 2;
  Main().CurrentStage = 4;
  Main().WorkSeconds = 35990;
  Main().MinuteCounter = 55;
  driver->AdvanceMs(20 * 1000 + 500);
  EXPECT_EQ(Main().WorkSeconds, 35999);
  // The clock at (121, 143) in row 105 reads 9:59:59: drawing that again changes nothing.
  const Surface shown = Main().Screen.BackBuffer;
  Main().Glyph->DrawNumber("9:59:59", 121, 143, 105);
  EXPECT_TRUE(
      SameRegion(Main().Screen.BackBuffer, Rect{110, 140, 70, 14}, shown, Rect{110, 140, 70, 14}));
  Main().Glyph->DrawNumber("9:59:58", 121, 143, 105);
  EXPECT_FALSE(
      SameRegion(Main().Screen.BackBuffer, Rect{110, 140, 70, 14}, shown, Rect{110, 140, 70, 14}));
  // The minute counter keeps running at the cap: 55 + 20 seconds gives one minute.
  EXPECT_EQ(work(4) - work4, 1);
  EXPECT_EQ(work(7), work7);
  EXPECT_EQ(Main().Hero().BreakSuggestionSeconds - tea, 9);
  // A minute begun on one stage goes to the stage current when it completes.
  Main().WorkSeconds = 0;
  Main().MinuteCounter = 58;
  driver->AdvanceMs(1100);
  Main().CurrentStage = 7;
  driver->AdvanceMs(1100);
  EXPECT_EQ(work(4) - work4, 1);
  EXPECT_EQ(work(7) - work7, 1);
}

TEST_F(AppTest, StartPlateBlinksOnTheWindowOnly) {
  Start();
  Main().ScreenMode = 1;
  Main().StartBlinkCount = -1;
  const Surface before = Main().Screen.BackBuffer;
  const Pixel lit = Main().Screen.ButtonSheet.Get(162 + 10, 10);
  const Pixel pressed = Main().Screen.ButtonSheet.Get(253 + 10, 10);
  std::vector<Pixel> shown;
  for (int i = 0; i < 20; ++i) {
    driver->Frames(1);
    shown.push_back(Plat().WindowOf(WindowId::Main).Screen.Get(45 + 10, 267 + 10));
  }
  // Counts 0..19: lit at 9, 11, 15, 17; pressed at 10, 16; restored at 12 and 18.
  const Pixel plain = before.Get(45 + 10, 267 + 10);
  EXPECT_EQ(shown[9], lit);
  EXPECT_EQ(shown[10], pressed);
  EXPECT_EQ(shown[11], lit);
  EXPECT_EQ(shown[12], plain);
  EXPECT_EQ(shown[16], pressed);
  EXPECT_EQ(shown[18], plain);
  // The plate as composed stays in BackBuffer (the heroine blinks elsewhere).
  for (int y = 267; y < 298; ++y)
    for (int x = 45; x < 136; ++x)
      ASSERT_EQ(Main().Screen.BackBuffer.Get(x, y), before.Get(x, y)) << x << "," << y;
}

TEST_F(AppTest, PointerParksAndUnparksOneShapePerFrame) {
  StartBare();
  EXPECT_EQ(Main().CursorShape(), 34);
  EXPECT_FALSE(Main().PointerParked);
  Run("click 400 300 right");  // the plain shape on empty space: unpark
  std::vector<int> shapes{Main().CursorShape()};
  for (int i = 0; i < 4; ++i) {
    driver->Frames(1);
    shapes.push_back(Main().CursorShape());
  }
  EXPECT_EQ(shapes, (std::vector<int>{33, 32, 31, 3, 3}));
  Run("click 400 300 right");  // flying: park
  shapes = {Main().CursorShape()};
  for (int i = 0; i < 4; ++i) {
    driver->Frames(1);
    shapes.push_back(Main().CursorShape());
  }
  EXPECT_EQ(shapes, (std::vector<int>{31, 32, 33, 34, 34}));
  int se3 = 0;
  for (const auto& s : Plat().Sounds) se3 += s.Name == "SE3";
  EXPECT_EQ(se3, 2);
}

TEST_F(AppTest, OpeningStartsThePointerAndBringsTheFirstProblem) {
  StartBare();
  EXPECT_TRUE(Main().SetupPending);
  EXPECT_EQ(Main().ScreenMode, 0);
  Run("frames 4");
  EXPECT_EQ(Main().CursorShape(), 34);
  // Four frames waited: as a right click on empty space (33), and the same
  // frame's pointer step unfolds it one shape further.
  Run("frames 1");
  EXPECT_EQ(Main().CursorShape(), 32);
  Run("frames 40");
  EXPECT_EQ(Main().ScreenMode, 1);
  EXPECT_FALSE(Main().SetupPending);
  EXPECT_EQ(Main().Lessons.Stage.CurrentStage, 0);
  EXPECT_EQ(Main().Lessons.Stage.ProblemNumber, 1);
  EXPECT_EQ(Main().CursorShape(), 3);
}

TEST_F(AppTest, PointerHeadingNeedsVotesAndWingsBeat) {
  Start();
  ASSERT_EQ(Main().CursorShape(), 3);
  // Moving straight up offers heading 0 first (heading 3 is kept only when current),
  // which is the current heading: no change, a wing impulse of +2.
  Run("move 400 300\nmove 400 290");
  EXPECT_EQ(Main().PointerHeading, 0);
  EXPECT_EQ(Main().PointerSwing, 2);
  // Moving right and down offers +1 (the heading is not 1): three votes against
  // the current heading are needed before it turns.
  Run("move 410 292\nmove 420 294\nmove 430 296");
  EXPECT_EQ(Main().PointerHeading, 0);
  Run("move 440 298");
  EXPECT_EQ(Main().PointerHeading, -2);
  Run("frames 1");
  const int c = Main().CursorShape();
  EXPECT_GE(c, 16);
  EXPECT_LE(c, 20);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST_F(AppTest, TwoMinutesOfPracticeOnAStageAreCreditedToItsWorkAndSaved) {
  Start();
  Run("click 640 100\nframes 10");  // the fourth row of the stage list: stage 3
  ASSERT_EQ(Main().Lessons.Stage.CurrentStage, 3);
  ASSERT_EQ(Main().ScreenMode, 1);
  StageRecordTable before = StageTable;
  Run("key RETURN\nkey A\nms 125000");  // free typing: the work clock runs
  ASSERT_EQ(Main().ScreenMode, 3);
  auto added = [&](int s) {
    return StageTable[static_cast<size_t>(s)].Work - before[static_cast<size_t>(s)].Work;
  };
  for (int s = 0; s < kStageCount; ++s) EXPECT_EQ(added(s), s == 3 ? 2 : 0) << "stage " << s;
  Run("close");
  ASSERT_TRUE(driver->Closed());
  // The saved stage table carries the minutes into the next run.
  ClearStageTable();
  driver = std::make_unique<Driver>(ProgramDir(), 7u);
  driver->Start();
  for (int s = 0; s < kStageCount; ++s)
    EXPECT_EQ(added(s), s == 3 ? 2 : 0) << "stage " << s << " after a restart";
  EXPECT_EQ(added(kTotalSlot), 2);  // the total is summed when the table is saved and loaded
}

}  // namespace
}  // namespace quill
