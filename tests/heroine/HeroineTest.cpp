// The heroine on the running main window (headless): picture window and
// viewpoint, slide, eyes, mouth and lines, meter rules, costumes and cup patches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "heroine/Heroine.h"
#include "heroine/Sound.h"
#include "heroine/SoundFixture.h"
#include "platform/VirtualKeys.h"
#include "records/Settings.h"
#include "render/Instruments.h"
#include "render/Pictures.h"
#include "tools/headless/Driver.h"
#include "typing/Alphabet.h"
#include "SurfaceCompare.h"
#include "TestJpeg.h"

namespace quill {
namespace {

// Each colour channel may be off by the tolerance on its own, because a solid colour that has been
// through lossy JPEG coding comes back only approximately.
bool Near(Pixel a, Pixel b, int tolerance = 12) {
  return std::abs(RedOf(a) - RedOf(b)) <= tolerance &&
         std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
         std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

// Which cell (0..n-1, w wide) of `strip` the region of `s` shows, or -1.
int CellShown(const Surface& s, const Rect& region, const Surface& strip, int cells) {
  // The cells lie side by side in the strip, each as large as the region, so cell c starts at x =
  // c * region.W. The match must be exact in every pixel, and the lowest index wins if two cells
  // look alike. A half-drawn or shifted cell gives -1.
  for (int c = 0; c < cells; ++c)
    if (SameRegion(s, region, strip, Rect{c * region.W, 0, region.W, region.H})) return c;
  return -1;
}

// Runs the whole program in a temporary directory. A test writes the files it needs into dir,
// calls Start, and usually calls RunOpening before it touches h. Time passes only through
// driver.Frames, so the frame counts in the tests are exact.
class HeroineTest : public ::testing::Test {
 protected:
  HeroineTest() : driver(dir.Path(), 11u) {}
  // The window creates her while it is created.
  void Connect() { h = &fm().Hero(); }
  void Start() {
    driver.Start();
    Connect();
  }
  // Until the opening has brought the first problem (mode 1).
  void RunOpening() {
    // Stops on the very frame that reaches mode 1, so tests begin at the same point however long
    // the opening takes. The limit of 200 turns a stuck opening into a failure instead of an
    // endless loop. The ASSERT leaves only this helper, not the test that called it.
    for (int i = 0; i < 200 && fm().ScreenMode != 1; ++i) driver.Frames(1);
    ASSERT_EQ(fm().ScreenMode, 1);
  }
  TQuillMainFm& fm() { return driver.Main(); }
  Surface& back() { return fm().Screen.BackBuffer; }
  // Ctrl is always held; extra adds further modifiers, such as kShift for stepping costumes
  // backwards.
  void CtrlKey(int vk, uint32_t extra = 0) { driver.Key(vk, kCtrl | extra); }
  // Callers note Sounds.size() before an action and pass it here, so sounds from the start and the
  // opening are left out.
  std::vector<std::string> EffectsSince(size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < driver.Platform.Sounds.size(); ++i)
      if (driver.Platform.Sounds[i].What == "effect") out.push_back(driver.Platform.Sounds[i].Name);
    return out;
  }
  // The picture pixel that the window shows at screen (x, y).
  Pixel PicturePixelAt(int x, int y) const {
    // Inverse of the drawing offset: the window's origin (148, 4) shows picture pixel (2v, 9v), so
    // one viewpoint step moves the picture 2 columns and 9 rows. At view 3, screen (400, 400) is
    // picture pixel (258, 423).
    const int v = h->Viewpoint();
    return h->Picture.Get(x - 148 + 2 * v, y - 4 + 9 * v);
  }

  // Must stay declared before driver: members are built in declaration order and the driver's
  // constructor takes this directory's path. They are destroyed in reverse, so the directory
  // outlives the program using it.
  TestDir dir;
  Driver driver;
  // Borrowed from the main window, which owns her; null until Connect has run.
  Heroine* h = nullptr;
};

// ---- picture window ------------------------------------------------------------

TEST_F(HeroineTest, PictureWindowShowsThePictureInsideTheOutlineOnly) {
  driver.Start();
  const Surface before = back();
  Connect();
  ASSERT_EQ(h->Viewpoint(), 3);
  struct Probe {
    int X, Y;
    bool Inside;
  };
  // Corners of the outline: the top strip, the widest band, the lowest strip, the last band.
  const Probe probes[] = {
      {244, 4, true},    {243, 4, false},   {553, 6, true},    {554, 6, false},   {242, 7, false},
      {243, 7, true},    {554, 7, true},    {555, 7, false},   {148, 292, true},  {147, 292, false},
      {649, 295, true},  {650, 295, false}, {149, 296, true},  {148, 296, false}, {236, 557, true},
      {235, 557, false}, {237, 561, true},  {236, 561, false}, {560, 561, true},  {561, 561, false},
      {300, 562, false}, {300, 3, false},
  };
  // The probes come mostly in pairs one pixel either side of an edge, so an outline shifted by a
  // single pixel fails. With view 3, (244, 4) must show picture pixel (102, 27), while (243, 4)
  // must still hold what was there before.
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::to_string(p.X) + "," + std::to_string(p.Y));
    if (p.Inside) {
      EXPECT_EQ(back().Get(p.X, p.Y), PicturePixelAt(p.X, p.Y));
    } else {
      EXPECT_EQ(back().Get(p.X, p.Y), before.Get(p.X, p.Y));
    }
  }
  // The clean copy carries her too, so restoring the board area shows her.
  EXPECT_EQ(fm().Screen.CleanScreen.Get(400, 400), PicturePixelAt(400, 400));
}

TEST_F(HeroineTest, LowerQualitiesDrawOnlySomeRowsOfEachStrip) {
  Start();
  Surface target(kMainWidth, kMainHeight, Rgb(1, 2, 3));
  const Pixel blank = Rgb(1, 2, 3);
  struct Case {
    int Quality;
    std::vector<int> DrawnRows;  // of the first upper strip (4..6) and the band 292..295
    std::vector<int> SkippedRows;
  };
  // From row 292 on, the listed rows repeat every three: quality 1 draws 293, 296 and 560, quality
  // 2 adds the row below each of them, and quality 3 leaves no gap. The top strip 4..6 follows the
  // same pattern with 5, then 5 and 6, then all three.
  const Case cases[] = {
      {1, {5, 293, 296, 560}, {4, 6, 292, 294, 297, 561}},
      {2, {5, 6, 293, 294, 296, 297, 560, 561}, {4, 292, 295, 298}},
      {3, {4, 5, 6, 292, 293, 294, 295, 296, 297, 298, 560, 561}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Quality);
    // Without a fresh fill, rows drawn by the previous quality would still be there and look drawn
    // by this one.
    target.FillAll(blank);
    h->DrawPictureWindow(target, c.Quality);
    for (int y : c.DrawnRows) EXPECT_EQ(target.Get(400, y), PicturePixelAt(400, y)) << y;
    for (int y : c.SkippedRows) EXPECT_EQ(target.Get(400, y), blank) << y;
  }
}

TEST_F(HeroineTest, ViewpointStaysWithinItsBoundsAndShiftsThePicture) {
  Start();
  // The first argument is a change, not a target. From 3, -10 would give -7 and is held at 0; from
  // 0, +100 is held at 50.
  h->SetViewpoint(-10, 3);
  EXPECT_EQ(h->Viewpoint(), 0);
  EXPECT_EQ(back().Get(148, 292), h->Picture.Get(0, 288));
  h->SetViewpoint(+100, 3);
  EXPECT_EQ(h->Viewpoint(), 50);
  // At the lowest view the bottom band shows the picture's last row, and the
  // widest band the costume's columns as far as they are kept.
  EXPECT_EQ(back().Get(300, 561), h->Picture.Get(300 - 148 + 100, 1007));
  // Decoded afresh to compare with the picture she keeps. At view 50 the rightmost probe, x = 649,
  // needs column 649 - 148 + 100 = 601, so a picture cut too narrow fails here.
  const std::unique_ptr<Surface> costume = LoadJpegResource("char0");
  for (const int x : {148, 400, 649})
    EXPECT_EQ(back().Get(x, 292), costume->Get(x - 148 + 100, 292 - 4 + 450)) << x;
  // The eyes have left the window; the mouth region is clipped or gone as well.
  EXPECT_TRUE(h->EyeScreenRect().Empty());
  // From 50 this change of -43 leads to view 7, the last view at which the eye region lies wholly
  // inside the window: its top is exactly at row 4.
  h->SetViewpoint(-50 + 7, 3);
  Rect from;
  const Rect eyes = h->EyeScreenRect(&from);
  EXPECT_EQ(eyes, (Rect{319, 4, 153, 75}));
  h->SetViewpoint(1, 3);  // 8: the eye region would start at y -5
  // One step further moves the eyes 2 left and 9 up. The 9 rows above the window's top are cut, so
  // the height falls from 75 to 66, and the source rectangle starts 9 rows lower, at 72 instead of
  // 63. Both rectangles must be cut alike or the eyes would be drawn shifted.
  const Rect clipped = h->EyeScreenRect(&from);
  EXPECT_EQ(clipped, (Rect{317, 4, 153, 66}));
  EXPECT_EQ(from, (Rect{185, 72, 153, 66}));
}

TEST(ViewpointShownTest, HintValueCountsFromTheStartView) {
  // The shown number is 3 minus the viewpoint, with a plus sign when positive and none at zero: 3
  // - 50 gives -47.
  EXPECT_EQ(ViewpointShown(0), "+3");
  EXPECT_EQ(ViewpointShown(3), "0");
  EXPECT_EQ(ViewpointShown(50), "-47");
}

TEST_F(HeroineTest, HoldingHighSlidesAfterThreeFramesAndReleasePresentsTheProblemAgain) {
  Start();
  RunOpening();
  PlatformEvent down;
  down.Kind = PlatformEvent::Type::KeyDown;
  down.Vk = 'I';
  down.Shift = kCtrl;
  // Only the key-down is sent, so the key counts as held during the frames that follow. The first
  // step, from 3 to 2, comes with the press itself and needs no frame.
  driver.Send(down);
  EXPECT_EQ(h->Viewpoint(), 2);
  EXPECT_EQ(fm().ScreenMode, 30);
  EXPECT_EQ(fm().HoldRepeatState, 50);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    driver.Frames(1);
    seen.push_back(h->Viewpoint());
  }
  // Two frames pass without movement, then the view moves one step on each frame until it reaches
  // 0.
  EXPECT_EQ(seen, (std::vector<int>{2, 2, 1, 0}));
  PlatformEvent up = down;
  up.Kind = PlatformEvent::Type::KeyUp;
  // Release ends the repeat at once and brings the clean copy up to the new view, but mode 30
  // lasts until the problem has been presented again, a few frames later.
  driver.Send(up);
  EXPECT_EQ(fm().HoldRepeatState, 0);
  EXPECT_EQ(fm().Screen.CleanScreen.Get(400, 500), PicturePixelAt(400, 500));
  EXPECT_EQ(fm().ScreenMode, 30);
  driver.Frames(4);
  EXPECT_EQ(fm().ScreenMode, 1);
  // Low at the lowest view moves nothing more.
  h->SetViewpoint(+50, 3);
  driver.Key('L', kCtrl);
  EXPECT_EQ(h->Viewpoint(), 50);
}

TEST_F(HeroineTest, SlideInTheTeaBreakKeepsItsModeAndPresentsNothing) {
  Start();
  RunOpening();
  fm().ScreenMode = 90;
  h->SlidePressed(+1);  // the tea break's Low
  EXPECT_EQ(h->Viewpoint(), 4);
  // 60 marks a slide towards Low, where the slide towards High in the test above gives 50. The
  // repeat delay is the same: the next step comes on the third frame.
  EXPECT_EQ(fm().HoldRepeatState, 60);
  driver.Frames(3);
  EXPECT_EQ(h->Viewpoint(), 5);
  EXPECT_EQ(fm().ScreenMode, 90);
  PlatformEvent up;
  up.Kind = PlatformEvent::Type::MouseUp;
  up.X = 142;
  up.Y = 449;
  driver.Send(up);
  driver.Frames(5);
  EXPECT_EQ(fm().ScreenMode, 90);  // no problem was presented
  // Reads the window itself, not the back buffer: at view 5, screen (400, 500) must show picture
  // pixel (262, 541).
  EXPECT_EQ(driver.Platform.WindowOf(WindowId::Main).Screen.Get(400, 500),
            PicturePixelAt(400, 500));
}

// ---- eyes ----------------------------------------------------------------------

TEST(BlinkScriptTest, ScriptsOfTheThreeKinds) {
  // The digits are cells of the eye strip: 0 open, 1 half closed, 2 closed. Each script passes
  // through 1 both before and after 2, so the eyes never jump between open and closed.
  EXPECT_EQ(BlinkScript(7, 2, 0), "   12 10r");
  EXPECT_EQ(BlinkScript(3, 0, 0), std::string(1 + 33, ' ') + "1 2  10r");
  EXPECT_EQ(BlinkScript(0, 1, 2), std::string(2 + 11, ' ') + "1 2  " + "   " + "  10r");
}

TEST_F(HeroineTest, EyesBlinkThroughTheHalfClosedCellAndShowOnTheScreen) {
  Start();
  RunOpening();
  const Rect eyes = h->EyeScreenRect();
  int last = CellShown(h->Picture, kEyeRegion, h->WorkingEyes, 3);
  ASSERT_EQ(last, 0);
  int closedFrames = 0;
  for (int i = 0; i < 1500; ++i) {
    driver.Frames(1);
    const int cell = CellShown(h->Picture, kEyeRegion, h->WorkingEyes, 3);
    // Checked first and fatally, because -1 would make the step comparison below meaningless.
    ASSERT_NE(cell, -1) << "frame " << i;
    // A direct change between 0 and 2 would be a step of two, a blink without its half-closed
    // cell.
    EXPECT_LE(std::abs(cell - last), 1) << "frame " << i;
    if (cell == 2) ++closedFrames;
    last = cell;
    // The picture and the back buffer must change in the same frame. The rectangle taken before
    // the loop stays valid because the viewpoint does not move.
    ASSERT_TRUE(SameRegion(back(), eyes, h->Picture, kEyeRegion)) << "frame " << i;
  }
  // Eyes that never blink would pass every check in the loop; this makes sure that blinks really
  // happened.
  EXPECT_GT(closedFrames, 5);
}

// ---- mouth and lines ------------------------------------------------------------

TEST(HeroineLinesTest, LipCellsAndLineTable) {
  // Cells 1 to 5 are the vowels a, i, u, e, o and 6 is n. A space and any letter without a mouth
  // shape, such as x, give the closed cell 0.
  EXPECT_EQ(LipCells("aiueon x"), "12345600");
  EXPECT_EQ(LipStringOf(510).value(), "iiioonnnooooo   ");
  EXPECT_EQ(LipStringOf(-28).value(), "oouuuaaaeeaanneeuueeee   ");
  EXPECT_EQ(LipStringOf(123).value(), LipStringOf(500).value());
  EXPECT_FALSE(LipStringOf(590).has_value());
}

TEST(HeroineLinesTest, MouthClassOfCharacters) {
  // value() throws when a character has no unit, so a wrong character in the table ends the test
  // instead of being compared as some other unit.
  auto unitOf = [](char16_t c) { return UnitOfCharacter(c).value(); };
  const struct {
    int Unit;
    int Mouth;
  } cases[] = {
      {unitOf(u'Ａ'), 3},
      {unitOf(u'Ｍ'), 5},
      {unitOf(u'Ｚ'), 4},
      {unitOf(u'０'), 4},
      {unitOf(u'７'), 0},
      {unitOf(u'ー'), 2},
      {unitOf(u'円'), 5},
      {unitOf(u'空'), 2},
      {unitOf(u'（'), 0},
      {unitOf(u'＿'), 0},
      {unitOf(u'実'), 5},
      {unitOf(u'あ'), 0},
      {unitOf(u'し'), 1},
      {unitOf(u'ぬ'), 2},
      {unitOf(u'へ'), 3},
      {unitOf(u'を'), 4},
      {unitOf(u'ん'), 5},
      {unitOf(u'っ'), 2},
      {unitOf(u'ゃ'), 0},
      {unitOf(u'ゅ'), 2},
      {unitOf(u'ょ'), 4},
      {UnitOfPair(u'き', u'ゃ').value(), 0},
      {UnitOfPair(u'し', u'ゅ').value(), 2},
      {-16, 0},
      {-11, 5},
      {-4, 1},
      {-3, 0},
      {-2, 2},
      {-1, 5},
      {-7, 0},
  };
  // Classes 0 to 4 stand for the vowels a, i, u, e, o and 5 for n, each one less than the matching
  // lip cell. A pair takes the vowel of its small kana: きゃ gives 0, しゅ gives 2.
  for (const auto& c : cases) EXPECT_EQ(MouthClass(c.Unit), c.Mouth) << c.Unit;
}

TEST(HeroineLinesTest, CharacterMouthHoldFollowsTheVoiceSpeed) {
  // Class 2 is shown as cell 3, then held for one frame per space, then closed with 0. The number
  // of spaces in these cases is 29 minus the speed, kept within 0 to 6: speed 24 gives 5, 28 gives
  // 1, 29 and 30 give none, and 0 and -30 are held at 6.
  const struct {
    int Speed;
    std::string Script;
  } cases[] = {{0, "3      0"}, {24, "3     0"}, {28, "3 0"},
               {29, "30"},      {30, "30"},      {-30, "3      0"}};
  for (const auto& c : cases) EXPECT_EQ(CharacterMouthScript(2, c.Speed), c.Script) << c.Speed;
}

TEST_F(HeroineTest, LongVowelMarkRepeatsTheKanaVowel) {
  Start();
  const int ka = UnitOfCharacter(u'か').value();
  const int bar = UnitOfCharacter(u'ー').value();
  const int letter = UnitOfCharacter(u'Ｂ').value();
  // The order of the calls matters, since Mouth remembers the last vowel. か leaves an a behind,
  // and the mark then turns into -16, the unit that MouthClass maps to the a mouth.
  EXPECT_EQ(h->Mouth(ka), ka);
  EXPECT_EQ(h->Mouth(bar), -16);
  // Asked twice, because the mark must not use up the remembered vowel: a row of marks keeps the
  // same mouth.
  EXPECT_EQ(h->Mouth(bar), -16);
  EXPECT_EQ(h->Mouth(letter), letter);
  // The letter has cleared the remembered vowel, so the mark comes back as itself.
  EXPECT_EQ(h->Mouth(bar), bar);
  EXPECT_EQ(h->LastVowel(), -1);
}

TEST_F(HeroineTest, SayLineMovesTheMouthOneCellAFrameThenTheWaitEnds) {
  Start();
  RunOpening();
  const std::string cells = LipCells(LipStringOf(511).value());
  bool ended = false;
  size_t endedAt = 0;
  TPtn& wait = h->SayLine(511);
  // Set before any frame runs, so the end of the wait cannot be missed.
  wait.OnEnd = [&](TPtn&) { ended = true; };
  const Rect mouth = h->MouthScreenRect();
  // With n cells, frames 0 to n-1 show them in order, frame n passes with nothing left to compare,
  // and OnEnd fires in frame n+1. The bound lets exactly that last frame run, so a wait that is
  // too long also fails.
  for (size_t i = 0; i < cells.size() + 2 && !ended; ++i) {
    driver.Frames(1);
    if (ended) {
      endedAt = i;
      break;
    }
    if (i >= cells.size()) continue;
    const int cell = CellShown(h->Picture, kMouthRegion, h->MouthStrip, 7);
    EXPECT_EQ(cell, cells[i] - '0') << "frame " << i;
    EXPECT_TRUE(SameRegion(back(), mouth, h->Picture, kMouthRegion)) << "frame " << i;
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(endedAt, cells.size() + 1);
  // The voice of line 511 is z512.wav.
  bool voiced = false;
  for (const auto& s : driver.Platform.Sounds)
    voiced |= s.Name.find("z512.wav") != std::string::npos;
  // Without that file in the test directory there is nothing to play, so its absence satisfies the
  // check.
  EXPECT_TRUE(voiced || !driver.Platform.FileExists(dir.Path() + "z512.wav"));
}

TEST_F(HeroineTest, CancelledSpeechClosesTheMouth) {
  Start();
  RunOpening();
  h->SayLine(500);
  driver.Frames(3);  // "aaa": the a cell is open
  ASSERT_EQ(CellShown(h->Picture, kMouthRegion, h->MouthStrip, 7), 1);
  // Cancelling alone need not redraw anything, so the closed cell is looked for after one more
  // frame. Otherwise the mouth would stay open on the cell where the speech broke off.
  fm().Screen.Patterns.CancelPatterns(1);
  driver.Frames(1);
  EXPECT_EQ(CellShown(h->Picture, kMouthRegion, h->MouthStrip, 7), 0);
}

// ---- occasions --------------------------------------------------------------------

class VoicePackTest : public HeroineTest {
 protected:
  // The voice files must be in place before Start, and the assertion after the opening confirms
  // that the program has noticed them. Without that, the speaking tests would run the silent
  // paths.
  void SetUp() override {
    for (const char* name :
         {"z98.wav", "z001.wav", "z073.wav", "z501.wav", "z511.wav", "z512.wav", "z513.wav",
          "z521.wav", "z522.wav", "z523.wav", "z551.wav", "z552.wav", "z553.wav"})
      dir.Write(name, TestWav(200));
    Start();
    RunOpening();
    ASSERT_TRUE(ProgramSettings.VoiceStartPresent);
    // The question voice would move her mouth too.
    ProgramSettings.QuestionVoiceOn = false;
    fm().ScreenMode = 0;
  }
  std::vector<std::string> VoicesSince(size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < driver.Platform.Sounds.size(); ++i)
      if (driver.Platform.Sounds[i].What == "voice") out.push_back(driver.Platform.Sounds[i].Name);
    return out;
  }
};

TEST_F(VoicePackTest, StageIntroductionSaysBothLinesThenPresents) {
  const struct {
    int Stage, LessonKind;
    std::vector<std::string> Voices;
  } cases[] = {
      {0, kRegularStage, {"z512.wav", "z521.wav"}},  // letters: plain stage, first kind
      {3, kRegularStage, {"z511.wav", "z521.wav"}},  // a romaji stage
      {3, 30, {"z511.wav", "z523.wav"}},             // a special lesson
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stage);
    fm().Lessons.Stage.CurrentStage = c.Stage;
    fm().Lessons.Stage.LessonKind = c.LessonKind;
    const size_t mark = driver.Platform.Sounds.size();
    int presented = 0;
    ASSERT_TRUE(h->AnnounceStage([&] { ++presented; }));
    EXPECT_EQ(fm().ScreenMode, 9);
    // The first line comes only after a short silence, so nothing may be heard in these three
    // frames. The 80 that follow leave room for both lines and the presentation.
    driver.Frames(3);
    EXPECT_TRUE(VoicesSince(mark).empty());
    driver.Frames(80);
    std::vector<std::string> voices = VoicesSince(mark);
    EXPECT_EQ(voices, c.Voices);
    EXPECT_EQ(presented, 1);
  }
  // Leaving the screen in the middle cancels the rest and the presentation.
  int presented = 0;
  h->AnnounceStage([&] { ++presented; });
  driver.Frames(8);
  fm().Screen.Patterns.CancelPatterns(1);
  driver.Frames(80);
  // The presentation hangs on the end of the lines, so cancelling them must drop the callback too;
  // otherwise a problem would appear on whatever screen came next.
  EXPECT_EQ(presented, 0);
  EXPECT_EQ(CellShown(h->Picture, kMouthRegion, h->MouthStrip, 7), 0);
}

TEST_F(VoicePackTest, OpeningGreetingWaitsForLine500) {
  const size_t mark = driver.Platform.Sounds.size();
  int done = 0;
  h->OpeningGreeting([&] { ++done; });
  // Unlike a stage introduction, the greeting speaks at once, before any frame has run.
  EXPECT_EQ(VoicesSince(mark), (std::vector<std::string>{"z501.wav"}));
  // A line ends on the frame two after its last cell, so with n cells n+1 frames are still too few
  // and one more calls the callback.
  const int frames = static_cast<int>(LipStringOf(500)->size()) + 1;
  driver.Frames(frames);
  EXPECT_EQ(done, 0);
  driver.Frames(1);
  EXPECT_EQ(done, 1);
}

TEST_F(HeroineTest, OpeningGreetingWithoutVoicesIsASevenFrameWait) {
  Start();
  RunOpening();
  int done = 0;
  h->OpeningGreeting([&] { ++done; });
  driver.Frames(7);
  EXPECT_EQ(done, 0);
  driver.Frames(1);
  EXPECT_EQ(done, 1);
  // With no voice files there is nothing to introduce, and the call says so by returning false
  // where the voice pack tests get true.
  EXPECT_FALSE(h->AnnounceStage([] {}));
}

TEST_F(VoicePackTest, IdleChatterSpeaksAtItsThresholdAndInputResetsIt) {
  ProgramSettings.GaugeReactionOn = true;
  h->ResetIdleChatter();
  const size_t mark = driver.Platform.Sounds.size();
  // The threshold after a reset is 300: 299 ticks stay silent and the next one speaks.
  for (int i = 0; i < 299; ++i) h->IdleChatterTick();
  EXPECT_TRUE(VoicesSince(mark).empty());
  h->IdleChatterTick();
  const std::vector<std::string> voices = VoicesSince(mark);
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_TRUE(voices[0] == "z551.wav" || voices[0] == "z552.wav" || voices[0] == "z553.wav");
  EXPECT_EQ(h->IdleChatterCount(), 0);
  EXPECT_GE(h->IdleChatterThreshold(), 60);
  // After speaking, the count starts again with a new threshold from 60 up to 299, so only the
  // range can be checked.
  EXPECT_LT(h->IdleChatterThreshold(), 300);
  // Makes the count non-zero first, so that the reset by the key can be seen.
  h->IdleChatterTick();
  driver.Key('Q', 0);  // any key resets it
  EXPECT_EQ(h->IdleChatterCount(), 0);
  EXPECT_EQ(h->IdleChatterThreshold(), 300);
  ProgramSettings.GaugeReactionOn = false;
  // 400 ticks would pass even the longest threshold, so the silence comes from the setting and not
  // from too short a wait.
  for (int i = 0; i < 400; ++i) h->IdleChatterTick();
  EXPECT_EQ(VoicesSince(mark).size(), 1u);
  // The settings outlive this fixture, so the flag is put back for the tests that run later in the
  // same process.
  ProgramSettings.GaugeReactionOn = true;
}

TEST_F(VoicePackTest, SayingACharacterOpensTheMouthOnItsVowel) {
  Sound* sound = &fm().Audio();
  ProgramSettings.VoiceSpeed = 28;  // "1 0": open, hold, closed
  sound->SayCharacter(UnitOfCharacter(u'か').value());
  driver.Frames(1);
  EXPECT_EQ(CellShown(h->Picture, kMouthRegion, h->MouthStrip, 7), 1);
  driver.Frames(1);
  EXPECT_EQ(CellShown(h->Picture, kMouthRegion, h->MouthStrip, 7), 1);
  driver.Frames(1);
  EXPECT_EQ(CellShown(h->Picture, kMouthRegion, h->MouthStrip, 7), 0);
  // A new character takes the mouth over from the one still speaking.
  ProgramSettings.VoiceSpeed = 0;
  sound->SayCharacter(UnitOfCharacter(u'い').value());
  driver.Frames(2);
  sound->SayCharacter(UnitOfCharacter(u'お').value());
  // At speed 0 the お script shows cell 5 for one frame and holds it for six, seven in all, and
  // closes on the eighth. Had the い script kept running, it would close the mouth within this
  // loop, on the frame with i = 5.
  for (int i = 0; i < 7; ++i) {
    driver.Frames(1);
    EXPECT_EQ(CellShown(h->Picture, kMouthRegion, h->MouthStrip, 7), 5) << i;
  }
  driver.Frames(1);
  EXPECT_EQ(CellShown(h->Picture, kMouthRegion, h->MouthStrip, 7), 0);
}

TEST_F(VoicePackTest, BreakSuggestionAfterTenMinutesWithTheSignOnTheWindowOnly) {
  dir.Write("z571.wav", TestWav(200));
  // One second short of ten minutes: the check must return false and leave the callback alone. At
  // 600 it accepts and sets the counter back to 0, so the next suggestion is a full ten minutes
  // away.
  h->BreakSuggestionSeconds = 599;
  int done = 0;
  EXPECT_FALSE(h->CheckBreakSuggestion([&] { ++done; }));
  ++h->BreakSuggestionSeconds;  // the work clock's next second
  const Surface before = back();
  const size_t mark = driver.Platform.Sounds.size();
  ASSERT_TRUE(h->CheckBreakSuggestion([&] { ++done; }));
  EXPECT_EQ(h->BreakSuggestionSeconds, 0);
  driver.Frames(6);
  EXPECT_TRUE(VoicesSince(mark).empty());
  driver.Frames(3);
  EXPECT_EQ(VoicesSince(mark), (std::vector<std::string>{"z571.wav"}));
  const Surface& shown = driver.Platform.WindowOf(WindowId::Main).Screen;
  // The sign is copied from another place in the back buffer straight onto the window. Its
  // destination in the back buffer stays as it was, so a later repaint from there takes the sign
  // away.
  EXPECT_TRUE(SameRegion(shown, Rect{109, 497, 63, 13}, back(), Rect{735, 51, 63, 13}));
  EXPECT_TRUE(SameRegion(back(), Rect{109, 497, 63, 13}, before, Rect{109, 497, 63, 13}));
  driver.Frames(static_cast<int>(LipStringOf(570)->size()) + 2);
  EXPECT_EQ(done, 1);
}

TEST_F(HeroineTest, FacePanelFollowsTheAnimatedFaceInTheHelpScreen) {
  Start();
  RunOpening();
  fm().ScreenMode = 40;
  h->SayLine(500);
  for (int i = 0; i < 20; ++i) {
    driver.Frames(1);
    // Nothing here draws the panel by hand: speaking and blinking must refresh it themselves on
    // every frame while mode 40 is up.
    ASSERT_TRUE(SameRegion(driver.Platform.WindowOf(WindowId::Main).Screen,
                           Rect{kFacePanelX, kFacePanelY, kFaceCore.W, kFaceCore.H}, h->Picture,
                           kFaceCore))
        << i;
  }
}

// ---- feeling meter ---------------------------------------------------------------

TEST_F(HeroineTest, SetMeterBoundsExpressionsAndTheFullMeter) {
  Start();
  RunOpening();
  // The meter is held within 1 to 41, and reaching 41 changes the costume. Any request made while
  // it is full is first lowered by 10, so 42 becomes 32 and 40 becomes 30. The neighbours 30 and
  // 31 show the border between expressions 1 and 2.
  const struct {
    int From, To, Result, Expression;
    bool CostumeChange;
  } cases[] = {
      {12, 10, 10, 0, false}, {30, 31, 31, 2, false}, {11, 12, 12, 1, false},
      {2, -5, 1, 0, false},   {1, 0, 1, 0, false},    {40, 41, 41, 2, true},
      {41, 42, 32, 2, false}, {41, 40, 30, 1, false}, {39, 45, 41, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.From) + " -> " + std::to_string(c.To));
    fm().FeelingMeter = c.From;
    // The meter is set directly, so the expression has to be matched by hand; otherwise SetMeter
    // would start from the face left by the previous case.
    h->SetExpression(ExpressionOfMeter(c.From));
    const int costume = h->Costume();
    h->SetMeter(c.To);
    EXPECT_EQ(fm().FeelingMeter, c.Result);
    EXPECT_EQ(h->Expression(), c.Expression);
    EXPECT_TRUE(SameRegion(h->WorkingEyes, Rect{0, 0, 459, 75}, h->EyeStrips[c.Expression],
                           Rect{0, 0, 459, 75}));
    // The costume changes only after some frames, so it is compared once these have run.
    driver.Frames(5);
    EXPECT_EQ(h->Costume() != costume, c.CostumeChange);
  }
}

TEST_F(HeroineTest, MeterCellsLightUpToTheValueOnceTheSweepIsOver) {
  Start();
  // The pattern objects alone: no glint of the frame clock in the middle of the check.
  auto steps = [&](int n) {
    for (int k = 0; k < n; ++k) fm().Screen.Patterns.StepAll();
  };
  fm().FeelingMeter = 20;
  h->SetMeter(25);
  EXPECT_TRUE(h->LastRising());
  // Tells lit from unlit by one pixel of the cell's first piece. The sheet holds the lit meter 38
  // rows below the unlit one, and the screen position is the sheet position plus (32, 147). A
  // pixel that matches neither means the cell was not drawn properly.
  auto litOnScreen = [&](int c) {
    std::array<Rect, 2> pieces{};
    Instruments::MeterCellPieces(c, pieces);
    const Rect& r = pieces[0];
    const Pixel shown = back().Get(r.X + 32, r.Y + 147);
    EXPECT_TRUE(shown == fm().Screen.GaugeSheet.Get(r.X, r.Y + 38) ||
                shown == fm().Screen.GaugeSheet.Get(r.X, r.Y))
        << c;
    return shown == fm().Screen.GaugeSheet.Get(r.X, r.Y + 38);
  };
  // The sweep: one cell drawn the other way runs up the meter.
  steps(10);
  // The sweep advances one cell a step and shows that cell inverted. Cell 10 lies below the value,
  // so it goes dark between lit neighbours. After 30 steps cell 30, above the value of 25, is lit
  // while 29 is already dark again.
  EXPECT_FALSE(litOnScreen(10));
  EXPECT_TRUE(litOnScreen(9));
  EXPECT_TRUE(litOnScreen(11));
  steps(20);
  EXPECT_TRUE(litOnScreen(30));
  EXPECT_FALSE(litOnScreen(29));
  // 45 steps in all, more than the 41 cells, so from here on the screen shows the plain value.
  steps(15);
  for (int c : {1, 10, 25}) EXPECT_TRUE(litOnScreen(c)) << c;
  for (int c : {26, 30, 41}) EXPECT_FALSE(litOnScreen(c)) << c;
  // Falling, it runs down from the top.
  h->SetMeter(24);
  EXPECT_FALSE(h->LastRising());
  steps(2);
  // Falling starts at cell 41, so the second step is at 40, which lies above the value and
  // therefore lights up.
  EXPECT_TRUE(litOnScreen(40));
}

TEST_F(HeroineTest, GaugeBudgetsLowerTheMeter) {
  Start();
  ProgramSettings.GaugeReactionOn = true;
  fm().FeelingMeter = 20;
  fm().Panel->DrawProblemMissGauge(5, false);
  // Overrunning a problem's budget costs one point here and the stage's budget two: 20, 19, 17.
  // Both calls need reactions switched on.
  EXPECT_EQ(fm().FeelingMeter, 19);
  fm().Panel->DrawStageMissGauge(19);
  EXPECT_EQ(fm().FeelingMeter, 17);
  EXPECT_FALSE(h->LastRising());
}

TEST_F(HeroineTest, MissFreeProblemRaisesTheMeterUnlessReactionsAreOff) {
  Start();
  RunOpening();
  for (const bool reaction : {true, false}) {
    SCOPED_TRACE(reaction);
    ProgramSettings.GaugeReactionOn = reaction;
    fm().FeelingMeter = 20;
    std::string error;
    ASSERT_TRUE(driver.Run("problem keys ＡＢ", error)) << error;
    driver.Key(vk::kSpace, 0);
    driver.Key('A', 0);
    driver.Key('B', 0);
    ASSERT_EQ(fm().ScreenMode, 4);
    // The last letter only leads to mode 4; the meter is read after this Space, which completes
    // the problem.
    driver.Key(vk::kSpace, 0);
    EXPECT_EQ(fm().FeelingMeter, reaction ? 21 : 20);
    driver.Frames(30);
  }
  ProgramSettings.GaugeReactionOn = true;
}

TEST_F(HeroineTest, MeterKeysAtTheirEdges) {
  Start();
  RunOpening();
  ProgramSettings.GaugeReactionOn = true;
  // F8 stops at 40, so the key alone cannot fill the meter to 41 and set off a costume change. F7
  // stops at 1. The sound is heard only when the value really moves.
  const struct {
    int Vk, From, To;
    bool Sound;
  } cases[] = {
      {vk::kF8, 40, 40, false},
      {vk::kF8, 39, 40, true},
      {vk::kF7, 1, 1, false},
      {vk::kF7, 2, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Vk) + " at " + std::to_string(c.From));
    fm().FeelingMeter = c.From;
    const size_t mark = driver.Platform.Sounds.size();
    CtrlKey(c.Vk);
    EXPECT_EQ(fm().FeelingMeter, c.To);
    const std::vector<std::string> effects = EffectsSince(mark);
    if (c.Sound)
      EXPECT_EQ(effects, (std::vector<std::string>{"SE0"}));
    else
      EXPECT_TRUE(effects.empty());
  }
}

// ---- costumes ---------------------------------------------------------------------

class CostumeTest : public HeroineTest {
 protected:
  // Costume numbers are the two digits in the file names; "t" is the patch for the cup off and "u"
  // for the cup on. The damaged files open like a JPEG, so looking at their first bytes is not
  // enough to reject them. All are written before Start, so that the program starts with them
  // present.
  void SetUp() override {
    dir.Write("Quill02.jpg", SolidJpeg(700, 1008, Rgb(200, 30, 30)));
    dir.Write("Quill02t.jpg", SolidJpeg(118, 237, Rgb(30, 200, 30)));
    dir.Write("Quill02u.jpg", SolidJpeg(118, 237, Rgb(30, 30, 200)));
    dir.Write("Quill05.jpg", SolidJpeg(64, 64, Rgb(240, 240, 20)));
    dir.Write("Quill05t.jpg", "\xFF\xD8\xFF\xE0 not a picture");
    dir.Write("Quill07.jpg", "\xFF\xD8\xFF\xE0 broken");
    Start();
    RunOpening();
  }
};

TEST_F(CostumeTest, F9StepsOverThePresentCostumesAndSkipsBrokenOnes) {
  std::vector<int> forward;
  for (int i = 0; i < 5; ++i) {
    CtrlKey(vk::kF9);
    forward.push_back(h->Costume());
  }
  // The present costumes form a ring of -1, 0, 2 and 5. Costume 7 has a file but does not decode,
  // so going forward from 5 passes over it to -1, and going back from -1 passes over it to 5.
  EXPECT_EQ(forward, (std::vector<int>{2, 5, -1, 0, 2}));
  std::vector<int> backward;
  for (int i = 0; i < 3; ++i) {
    CtrlKey(vk::kF9, kShift);
    backward.push_back(h->Costume());
  }
  EXPECT_EQ(backward, (std::vector<int>{0, -1, 5}));
  EXPECT_TRUE(h->CostumeChanged);
}

TEST_F(CostumeTest, ACostumeFileLargerThanAnyPictureIsSkippedUnread) {
  // A good picture with more bytes after it than any costume needs: the
  // decoder would take it, so only the bound keeps it from being read whole.
  const std::string path = dir.Path() + "Quill05.jpg";
  // truncate also lengthens a file, filling it with zero bytes. One byte over the bound is the
  // smallest size that must be refused.
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(kMaxCostumeFileBytes) + 1), 0);
  CtrlKey(vk::kF9);
  ASSERT_EQ(h->Costume(), 2);
  CtrlKey(vk::kF9);
  EXPECT_EQ(h->Costume(), -1) << "costume 5 is skipped like a broken one";
  bool logged = false;
  // The log line sets a refusal for size apart from a decoding failure, which would skip the
  // costume just the same.
  for (const std::string& line : driver.Platform.LogLines)
    logged = logged || line.find("refused " + path) != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(CostumeTest, ACostumeFileDamagedSinceStartLeavesThePictureAsItWas) {
  CtrlKey(vk::kF9);
  ASSERT_EQ(h->Costume(), 2);
  const Surface before = h->Picture;
  dir.Write("Quill02.jpg", std::string("\xFF\xD8\xFF\xDB", 4) + std::string(300, '\x55'));
  // A step of 0 loads the current costume again, this time from the damaged file.
  h->ChangeCostume(0);
  driver.Frames(6);
  EXPECT_EQ(h->Costume(), 2);
  EXPECT_EQ(h->Picture, before);
  // Stepping on skips it now.
  CtrlKey(vk::kF9, kShift);
  EXPECT_EQ(h->Costume(), 0);
}

TEST_F(CostumeTest, UserPictureAndItsCupPatchesKeepTheEyesAndMouth) {
  // Taken from the built-in picture before the change. The user's picture is plain red there, so
  // finding these pixels afterwards proves that the eyes were put back over it.
  Surface eyes(kEyeRegion.W, kEyeRegion.H);
  eyes.Copy(h->Picture, kEyeRegion, 0, 0);
  CtrlKey(vk::kF9);
  ASSERT_EQ(h->Costume(), 2);
  EXPECT_TRUE(Near(h->Picture.Get(10, 10), Rgb(200, 30, 30)));
  // Cup on: the "u" patch.
  EXPECT_TRUE(Near(h->Picture.Get(kCupPatchX + 50, kCupPatchY + 100), Rgb(30, 30, 200)));
  EXPECT_TRUE(SameRegion(h->Picture, kEyeRegion, eyes, Rect{0, 0, kEyeRegion.W, kEyeRegion.H}));
  // Cup off: the "t" patch; the screen shows it after the three passes.
  h->SetCupOn(false);
  // The cup setting takes effect when a costume is loaded, so the same costume is loaded again to
  // swap the patch.
  h->ChangeCostume(0);
  driver.Frames(6);
  EXPECT_TRUE(Near(h->Picture.Get(kCupPatchX + 50, kCupPatchY + 100), Rgb(30, 200, 30)));
  // Goes from picture to screen at view 3, the reverse of PicturePixelAt: 148 - 6 across and 4 -
  // 27 down.
  EXPECT_EQ(back().Get(kCupPatchX + 50 + 148 - 6, kCupPatchY + 100 + 4 - 27),
            h->Picture.Get(kCupPatchX + 50, kCupPatchY + 100));
  // A smaller picture with a damaged patch: the picture is drawn, the patch is not.
  CtrlKey(vk::kF9);
  ASSERT_EQ(h->Costume(), 5);
  EXPECT_TRUE(Near(h->Picture.Get(10, 10), Rgb(240, 240, 20)));
  // This point is at least 100 rows down, below the 64 rows of the picture. Black shows that
  // nothing of costume 2 or its patch is left over.
  EXPECT_EQ(h->Picture.Get(kCupPatchX + 50, kCupPatchY + 100), Rgb(0, 0, 0));
}

TEST_F(HeroineTest, BuiltInCupPatchOnlyWithTheCupOff) {
  Start();
  Surface withCup;
  // Loads into the caller's surface, so the picture she wears stays as it is.
  ASSERT_TRUE(h->LoadCostume(0, withCup));
  std::unique_ptr<Surface> plain = LoadJpegResource("char0");
  // Only the columns a viewpoint can show are kept.
  EXPECT_EQ(withCup.Width(), kShownPictureWidth);
  EXPECT_EQ(withCup.Height(), plain->Height());
  EXPECT_TRUE(SameRegion(withCup, Rect{0, 0, kShownPictureWidth, plain->Height()}, *plain,
                         Rect{0, 0, kShownPictureWidth, plain->Height()}));
  h->SetCupOn(false);
  Surface noCup;
  ASSERT_TRUE(h->LoadCostume(0, noCup));
  std::unique_ptr<Surface> patch = LoadJpegResource("char0t");
  EXPECT_TRUE(
      SameRegion(noCup, Rect{kCupPatchX, kCupPatchY, 118, 237}, *patch, Rect{0, 0, 118, 237}));
  // A pixel outside the patch must still come from the plain picture.
  EXPECT_EQ(noCup.Get(10, 10), plain->Get(10, 10));
  // Costumes 1..99 without files do not load.
  EXPECT_FALSE(h->LoadCostume(1, noCup));
}

TEST_F(HeroineTest, FullMeterChangesCostumeInThreePassesWithTheHeart) {
  Start();
  RunOpening();
  fm().FeelingMeter = 40;
  h->SetMeter(41);
  driver.Frames(1);
  EXPECT_EQ(h->Costume(), 0);
  driver.Frames(2);
  EXPECT_EQ(h->Costume(), -1);
  driver.Frames(3);
  // The whole window shows the new costume, and so does the clean copy.
  EXPECT_EQ(back().Get(400, 100), PicturePixelAt(400, 100));
  // The passes each draw only part of the rows, so a pass left out would show in one of two
  // neighbouring rows.
  EXPECT_EQ(back().Get(400, 101), PicturePixelAt(400, 101));
  EXPECT_EQ(fm().Screen.CleanScreen.Get(400, 450), PicturePixelAt(400, 450));
  // The heart blinks and ends on its resting frame.
  bool lit = false;
  for (int i = 0; i < 60; ++i) {
    driver.Frames(1);
    // The heart's frames lie side by side, 17 pixels apart: the lit one is the fourth, at x = 108,
    // and the resting one is the first, at 57.
    lit |= SameRegion(back(), kHeartMark, fm().Screen.GaugeSheet, Rect{57 + 17 * 3, 77, 17, 14});
  }
  EXPECT_TRUE(lit);
  EXPECT_TRUE(SameRegion(back(), kHeartMark, fm().Screen.GaugeSheet, Rect{57, 77, 17, 14}));
}

TEST_F(HeroineTest, CostumeChangeFinishingOnAnotherScreenLeavesThatScreenAlone) {
  Start();
  RunOpening();
  fm().FeelingMeter = 40;
  h->SetMeter(41);
  fm().ScreenMode = 10;  // the score screen came up
  // A plain colour over the whole buffer makes any row drawn by a late pass visible.
  back().FillAll(Rgb(5, 6, 7));
  driver.Frames(6);
  EXPECT_EQ(h->Costume(), -1);
  EXPECT_EQ(back().Get(400, 200), Rgb(5, 6, 7));
  // The clean copy has to take the new costume even so, or restoring the board later would bring
  // back the old one.
  EXPECT_EQ(fm().Screen.CleanScreen.Get(400, 200), PicturePixelAt(400, 200));
}

// ---- face close-up ------------------------------------------------------------------

TEST_F(HeroineTest, FacePanelCopiesTheFaceWithItsBulgingEdge) {
  Start();
  back().FillAll(Rgb(9, 9, 9));
  h->DrawFacePanel();
  // The panel is the picture moved by (430, 277). Its first row, 332, and its last, 445, end at x
  // = 767, while row 387 in the middle reaches 786, a bulge of 19 columns.
  EXPECT_EQ(back().Get(560, 332), h->Picture.Get(130, 55));
  EXPECT_EQ(back().Get(767, 332), h->Picture.Get(337, 55));
  EXPECT_EQ(back().Get(768, 332), Rgb(9, 9, 9));
  EXPECT_EQ(back().Get(786, 387), h->Picture.Get(356, 110));
  EXPECT_EQ(back().Get(787, 387), Rgb(9, 9, 9));
  EXPECT_EQ(back().Get(767, 445), h->Picture.Get(337, 168));
  EXPECT_EQ(back().Get(768, 445), Rgb(9, 9, 9));
  EXPECT_EQ(back().Get(600, 446), Rgb(9, 9, 9));
}

// ---- pictures of the running program (written out when QUILL_SHOT_DIR is set) ---------

TEST_F(HeroineTest, Screenshots) {
  Start();
  RunOpening();
  const char* out = std::getenv("QUILL_SHOT_DIR");
  // The comparison with the back buffer runs on every shot, so the test checks something even when
  // no pictures are written.
  auto shot = [&](const std::string& name) {
    driver.Frames(0);
    const Surface& shown = driver.Platform.WindowOf(WindowId::Main).Screen;
    // Over her picture the window shows what BackBuffer holds.
    EXPECT_TRUE(SameRegion(shown, Rect{148, 4, 502, 558}, back(), Rect{148, 4, 502, 558})) << name;
    if (out != nullptr) Driver::WritePng(shown, std::string(out) + "/" + name + ".png");
  };
  // As after a slide: the picture at the new view, then the problem again.
  auto view = [&](int v) {
    // Mode 30 is the slide's own mode; with it, SlideReleased presents the problem again.
    // SetViewpoint takes a change, hence the difference from the current view.
    fm().ScreenMode = 30;
    h->SetViewpoint(v - h->Viewpoint(), 3);
    h->SlideReleased();
    driver.Frames(4);
  };
  for (int v : {0, 3, 25, 50}) {
    view(v);
    shot("viewpoint" + std::to_string(v));
  }
  view(3);
  // The moment of the next blink is not fixed, so the frames are searched for the half-closed cell
  // instead of being counted.
  for (int i = 0; i < 2000; ++i) {
    driver.Frames(1);
    if (CellShown(h->Picture, kEyeRegion, h->WorkingEyes, 3) == 1) break;
  }
  shot("blink-half");
  for (int i = 0; i < 50; ++i) {
    driver.Frames(1);
    if (CellShown(h->Picture, kEyeRegion, h->WorkingEyes, 3) == 2) break;
  }
  shot("blink-closed");
  h->SayLine(500);
  // These are further frames, not positions in the line: the shots come after 1, 21, 54 and 94
  // frames, or earlier once no pattern is left running.
  for (int i : {1, 20, 33, 40}) {
    while (fm().Screen.Patterns.Count() > 0 && i-- > 0) driver.Frames(1);
    shot("speaking-" + std::to_string(CellShown(h->Picture, kMouthRegion, h->MouthStrip, 7)));
  }
  for (int e : {0, 2}) {
    h->SetExpression(e);
    fm().AfterEvent();
    shot("expression" + std::to_string(e));
  }
  fm().ScreenMode = 40;
  back().FillAll(Rgb(0, 0, 0));
  h->DrawFacePanel();
  // The back buffer was painted directly, so the whole window has to be brought up to date before
  // the shot.
  fm().Screen.Repaint();
  driver.Frames(1);
  shot("face-panel");
}

}  // namespace
}  // namespace quill
