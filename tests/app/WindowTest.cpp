/*
 * Checks the main window against the platform: its outline, centring, dragging, minimising, and
 * what closing writes to disk. The outline is tested on the rectangle list alone, while the other
 * tests drive the program with scripted input or direct calls. Results are then read from the
 * program and from the platform, because a flag such as Minimised exists on both sides and the two
 * have to agree.
 */
#include "app/AppFixture.h"
#include "app/ScreenModes.h"
#include "records/Settings.h"

namespace quill {
namespace {

// A point is inside as soon as one rectangle holds it, so overlaps do no harm and an empty region
// contains nothing.
bool InRegion(const std::vector<Rect>& region, int x, int y) {
  for (const Rect& r : region)
    if (r.Contains(x, y)) return true;
  return false;
}

TEST(WindowRegion, OutlineMembership) {
  const std::vector<Rect> region = TQuillMainFm::WindowRegion();
  // Points sit on the edges of a 798 by 567 picture, whose last pixel is (797, 566). Along the
  // left edge y 300 is outside but y 387 inside, so a plain rectangle would fail.
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {
      {0, 0, false},   {400, 300, true},     {797, 566, false}, {400, 0, true},
      {233, 0, false}, {0, 387, true},       {797, 388, true},  {0, 300, false},
      {100, 6, true},  {797 - 100, 6, true}, {400, 566, true},  {220, 566, false},
  };
  for (const Case& c : cases) EXPECT_EQ(InRegion(region, c.x, c.y), c.inside) << c.x << "," << c.y;
  for (const Rect& r : region) {
    EXPECT_GE(r.X, 0);
    EXPECT_GE(r.Y, 0);
    EXPECT_LE(r.X + r.W, 798);
    EXPECT_LE(r.Y + r.H, 567);
  }
}

TEST_F(AppTest, TheShapeIsGivenToThePlatform) {
  Start();
  EXPECT_FALSE(Plat().InShape(WindowId::Main, 0, 0));
  EXPECT_TRUE(Plat().InShape(WindowId::Main, 400, 300));
  EXPECT_EQ(Plat().WindowOf(WindowId::Main).Title, "TypingFennika");
  EXPECT_TRUE(Plat().WindowOf(WindowId::Main).Visible);
}

TEST_F(AppTest, CentredForTheScreenSize) {
  struct Case {
    int sw, sh, left, top;
  } cases[] = {{1024, 768, 113, 86}, {800, 600, 1, 2}, {640, 480, -79, -57}};
  // Left is half the spare width: (1024 - 798) / 2 = 113. Top is half the spare height, truncated
  // toward zero, less 14: 201 / 2 - 14 = 86. A screen smaller than the window gives negative
  // positions, which are kept.
  for (const Case& c : cases) {
    Plat().ScreenWidth = c.sw;
    Plat().ScreenHeight = c.sh;
    Main().CentreWindow();
    int l = 0, t = 0;
    Plat().WindowPosition(WindowId::Main, l, t);
    EXPECT_EQ(l, c.left) << c.sw;
    EXPECT_EQ(t, c.top) << c.sw;
  }
}

TEST_F(AppTest, DraggingMovesBothWindowsAndRestoreRecentres) {
  Start();
  Main().KeyWindowReady = true;
  Plat().MoveWindow(WindowId::Key, 50, 60);
  // The pointer travels (+10, -5), and both windows must shift by exactly that.
  Run("press 400 300\nmove 410 295\nrelease 410 295");
  int l = 0, t = 0, kl = 0, kt = 0;
  Plat().WindowPosition(WindowId::Main, l, t);
  Plat().WindowPosition(WindowId::Key, kl, kt);
  EXPECT_EQ(l, 113 + 10);
  EXPECT_EQ(t, 86 - 5);
  EXPECT_EQ(kl, 60);
  EXPECT_EQ(kt, 55);
  EXPECT_EQ(Main().HoldRepeatState, 0);
  // Recentring takes the main window from (123, 81) back to (113, 86); the key window gets the
  // same (-10, +5).
  Run("minimise\nrestore");
  Plat().WindowPosition(WindowId::Main, l, t);
  Plat().WindowPosition(WindowId::Key, kl, kt);
  EXPECT_EQ(l, 113);
  EXPECT_EQ(t, 86);
  EXPECT_EQ(kl, 50);  // kept its offset to the main window
  EXPECT_EQ(kt, 60);
}

TEST_F(AppTest, MinimiseStopsFramesAndAnimationsResume) {
  Start();
  // The pointer reads a running count, so the value at minimising has to be copied before time
  // goes on.
  int* frames = CountFrames();
  Main().ScreenMode = 2;
  Run("frames 4\nminimise");
  const int atMinimise = *frames;
  const int seconds = Main().WorkSeconds;
  Run("ms 5000");
  EXPECT_EQ(*frames, atMinimise);
  EXPECT_EQ(Main().WorkSeconds, seconds);
  EXPECT_TRUE(Main().Minimised);
  // A paint after the desktop restored the window without telling restarts the clock.
  Run("paint\nframes 2");
  EXPECT_FALSE(Main().Minimised);
  EXPECT_EQ(*frames, atMinimise + 2);
}

TEST_F(AppTest, MiniControlMinimisesAfterItsFlashAndTheWindowAnswersAfterRestore) {
  Start();
  // Seven frames leave the window up with the pressed pointer; the eighth minimises it.
  Run("key ctrl+M\nframes 7");
  EXPECT_FALSE(Plat().Minimised);
  EXPECT_EQ(Main().CursorShape(), pointer::kPressed);
  Run("frames 1");
  EXPECT_TRUE(Plat().Minimised);
  // The desktop's minimise event reaches the window: the clock stops and the
  // pressed pointer goes, so presses count again once it is back.
  EXPECT_TRUE(Main().Minimised);
  EXPECT_FALSE(Plat().TimerOn);
  EXPECT_NE(Main().CursorShape(), pointer::kPressed);
  Run("restore");
  const bool question = ProgramSettings.QuestionVoiceOn;
  Run("click 75 85");
  EXPECT_NE(ProgramSettings.QuestionVoiceOn, question);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST_F(AppTest, ClosingSavesAndOpensTheRankingTextOnlyFromTheScoreScreen) {
  struct Case {
    int mode;
    int failWrite;  // n-th write fails; 0 none
    bool opened;
  } cases[] = {{0, 0, false},  {10, 0, true}, {15, 0, true},
               {20, 0, false}, {10, 3, true},  // a record file fails: the others are saved
               {10, 6, false},                 // the ranking text itself fails
               {10, 1, true}};                 // the settings fail: the records are still saved
  for (const Case& c : cases) {
    // Each case closes the program, so the fixture is set up afresh for the next one.
    SetUp();
    Start();
    Main().ScreenMode = c.mode;
    // The numbers depend on the order of saving: write 1 is the settings and write 6 the ranking
    // text. A file added before either one shifts them.
    Plat().FailWriteAt = c.failWrite;
    Run("close");
    EXPECT_TRUE(driver->Closed());
    EXPECT_EQ(Plat().OpenedDocuments.size(), c.opened ? 1u : 0u) << c.mode;
    const std::string dir = Plat().DataDir();
    EXPECT_EQ(Plat().FileExists(dir + "Quill.ini"), c.failWrite != 1);
    // The ranking text is written in every mode, even where it is not opened.
    EXPECT_EQ(Plat().FileExists(dir + "QuillRC.txt"), c.failWrite != 6) << c.mode;
    EXPECT_TRUE(Plat().FileExists(dir + "QuillSZ.dat")) << "saving goes on after a failure";
  }
}

}  // namespace
}  // namespace quill
