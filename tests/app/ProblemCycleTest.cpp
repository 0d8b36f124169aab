// The typing screen driven as a player drives it: keys and frames in, modes,
// marks, gauges, records and pixels out.
#include "app/AppFixture.h"
#include "platform/VirtualKeys.h"
#include "heroine/Sound.h"
#include "lessons/TDataU.h"
#include "records/KeystrokeStats.h"
#include "render/Glyphs.h"
#include "render/Instruments.h"
#include "TestWav.h"
#include "typing/Alphabet.h"
#include "screens/typing/TypingScreen.h"

namespace quill {
namespace {

class CycleTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    UnitRecords = UnitRecordTable{};
    FingerRecords = FingerRecordTable{};
  }
  ProblemCycle& Cycle() { return Main().Typing().Cycle(); }
  // Types the current key-by-key problem up to its end mark, with one wrong key
  // before each of the first `misses` characters.
  void TypeKeyProblem(int misses = 0) {
    const Text& t = Cycle().ProblemText();
    for (size_t i = 0; i + 1 < t.size(); ++i) {
      if (static_cast<int>(i) < misses) Run("key " + KeyFor(t[i] == u'Ｑ' ? u'Ｐ' : u'Ｑ'));
      Run("key " + KeyFor(t[i]) + "\nms 120");
    }
  }
  // Types the current romaji problem up to its end mark in every unit's first form.
  void TypeRomajiProblem() {
    const std::vector<UnitCell> cells = Cycle().Matcher().Units();
    for (size_t i = 0; i < cells.size() && cells[i].entry != kEndMark; ++i) {
      const int e = cells[i].entry;
      std::vector<int> keys;
      if (e == kDoubleTsu) {
        keys = {FormsOf(cells[i + 1].entry)[0].keys[0]};
      } else if (e == kShortN) {
        keys = {unit::kLetterN};
      } else {
        const RomajiForm& f = FormsOf(e)[0];
        keys.assign(f.keys.begin(), f.keys.begin() + f.length);
      }
      for (int k : keys) Run("key " + KeyFor(CharacterList()[static_cast<size_t>(k)]) + "\nms 60");
    }
  }
  void FinishWith(const char* key) { Run(std::string("key ") + key + "\nframes 12"); }
  int Mark(int n) { return Cycle().Progress()[static_cast<size_t>(n - 1)]; }
};

TEST_F(CycleTest, AProblemTypedWithoutMissIsPerfectAndTheNextOneFollows) {
  Start();
  ASSERT_EQ(Cycle().Kind(), ProblemKind::KeyByKey);  // stage 0: letter drills
  const int meter = Main().FeelingMeter;
  Run("key SPACE");
  EXPECT_EQ(Main().ScreenMode, 2);
  TypeKeyProblem();
  EXPECT_EQ(Main().ScreenMode, 4);
  FinishWith("SPACE");
  EXPECT_EQ(Mark(1), kCellPerfect);
  EXPECT_EQ(Main().FeelingMeter - meter, 1);
  EXPECT_EQ(Main().Lessons.Stage.ProblemNumber, 2);
  EXPECT_EQ(Mark(2), kCellCurrent);
  EXPECT_EQ(Main().ScreenMode, 1);
  EXPECT_GT(Tally.OutcomeLast, 0);
}

TEST_F(CycleTest, RetryOfAClearedProblemRepeatsItWithoutTouchingTheStageTally) {
  Start();
  const Text first = Cycle().ProblemText();
  Run("key SPACE");
  TypeKeyProblem();
  FinishWith("RETURN");
  // Retry clears a correctly typed problem, then brings its text back as a repeat.
  EXPECT_TRUE(Main().Lessons.Stage.Cleared[1]);
  EXPECT_TRUE(Cycle().RepeatFlag());
  EXPECT_EQ(Cycle().ProblemText(), first);
  EXPECT_EQ(Main().Lessons.Stage.ProblemNumber, 1);
  const int32_t outcomes = Tally.OutcomeLast;
  const int32_t unitOutcomes =
      UnitRecords[static_cast<size_t>(*UnitOfText(first.substr(0, 1)))].OutcomePos;
  Run("key SPACE");
  TypeKeyProblem();
  FinishWith("SPACE");
  EXPECT_EQ(Tally.OutcomeLast, outcomes);
  // The unit records still learn from it.
  EXPECT_NE(UnitRecords[static_cast<size_t>(*UnitOfText(first.substr(0, 1)))].OutcomePos,
            unitOutcomes);
  EXPECT_EQ(Main().Lessons.Stage.ProblemNumber, 2);
}

TEST_F(CycleTest, MissBudgetsOfProblemAndStage) {
  Start();
  const int meter = Main().FeelingMeter;
  auto dropped = [&] { return meter - Main().FeelingMeter; };
  Run("key SPACE");
  const Text& t = Cycle().ProblemText();
  // Misses on five different characters: the fifth fills the problem gauge.
  for (int i = 0; i < 6; ++i) {
    Run("key " + KeyFor(t[static_cast<size_t>(i)] == u'Ｑ' ? u'Ｐ' : u'Ｑ'));
    if (i == 3) {
      EXPECT_EQ(Main().Panel->ProblemMisses(), 4);
      EXPECT_EQ(dropped(), 0);
    }
    if (i == 4) {
      EXPECT_EQ(Main().Panel->ProblemMisses(), 5);
      EXPECT_EQ(dropped(), 1);
    }
    Run("key " + KeyFor(t[static_cast<size_t>(i)]));
  }
  EXPECT_EQ(Main().Panel->ProblemMisses(), 5);  // the sixth changes nothing
  EXPECT_EQ(dropped(), 1);
  EXPECT_EQ(Main().Panel->StageMisses(), 6);
  // Thirteen more misses reach the stage budget: the meter drops by two.
  for (int i = 0; i < 13; ++i) {
    Run("key " + KeyFor(t[6 + static_cast<size_t>(i)] == u'Ｑ' ? u'Ｐ' : u'Ｑ'));
    Run("key " + KeyFor(t[6 + static_cast<size_t>(i)]));
  }
  EXPECT_EQ(Main().Panel->StageMisses(), 19);
  EXPECT_EQ(dropped(), 1 + 2);
  Run("key " + KeyFor(t[19] == u'Ｑ' ? u'Ｐ' : u'Ｑ'));
  EXPECT_EQ(Main().Panel->StageMisses(), 0);  // the twentieth starts the gauge again
}

TEST_F(CycleTest, FourMissesPerUnitAtMost) {
  Start();
  Run("key SPACE");
  const Text& t = Cycle().ProblemText();
  const std::string wrong = "key " + KeyFor(t[0] == u'Ｑ' ? u'Ｐ' : u'Ｑ');
  for (int i = 0; i < 5; ++i) Run(wrong);
  EXPECT_EQ(Main().Panel->ProblemMisses(), 4);
  Run("key " + KeyFor(t[0]));
  const int unit = *UnitOfText(t.substr(0, 1));
  const UnitRecord& r = UnitRecords[static_cast<size_t>(unit)];
  EXPECT_EQ(r.Outcomes[5], 1);  // four misses, then the completion
  EXPECT_GE(r.Outcomes[4], 2);
}

TEST_F(CycleTest, EscapeBeforeTypingSkipsOnAStageAndOnlyMovesOnInALesson) {
  Start();
  const int meter = Main().FeelingMeter;
  auto meterChanges = [&] { return Main().FeelingMeter - meter; };
  Run("key ESCAPE");
  EXPECT_EQ(Mark(1), kCellNotTyped);
  EXPECT_EQ(meterChanges(), -1);
  EXPECT_EQ(Main().Lessons.Stage.ProblemNumber, 2);
  // In a special lesson the same key only moves on.
  Main().Lessons.Stage.LessonKind = 21;
  Run("key ESCAPE");
  EXPECT_EQ(meterChanges(), -1);
  EXPECT_EQ(Mark(2), kCellCurrent);
  EXPECT_EQ(Main().Lessons.Stage.ProblemNumber, 3);
}

TEST_F(CycleTest, EscapeDuringTypingRestartsTheTextAndDiscardsItsEntries) {
  Start();
  const Text text = Cycle().ProblemText();
  const int32_t before = Tally.OutcomeLast;
  Run("key SPACE");
  for (int i = 0; i < 4; ++i) Run("key " + KeyFor(text[static_cast<size_t>(i)]));
  EXPECT_EQ(Tally.OutcomeLast, before + 4);
  Run("key ESCAPE");
  EXPECT_EQ(Main().ScreenMode, 1);
  EXPECT_EQ(Cycle().ProblemText(), text);
  EXPECT_EQ(Tally.OutcomeLast, before);
  EXPECT_TRUE(Cycle().Matcher().TypedText().empty());
}

TEST_F(CycleTest, AFullBoardEndsTypingEarlyAndTheProblemIsNotCleared) {
  Start();
  // 127 letters wrap over more board lines than there are.
  Text longText(126, u'Ｆ');
  Run("problem keys " + TextToUtf8(longText));
  EXPECT_TRUE(Cycle().BoardFull() || Main().ScreenMode == 1);
  Run("key SPACE");
  int typed = 0;
  while (Main().ScreenMode == 2 && typed < 200) {
    Run("key F");
    ++typed;
  }
  EXPECT_EQ(Main().ScreenMode, 4);
  EXPECT_LT(typed, 126);
  FinishWith("SPACE");
  EXPECT_FALSE(Main().Lessons.Stage.Cleared[1]);
}

TEST_F(CycleTest, FreeModeRecordsNothingAndEnterMakesTheTextTheNextProblem) {
  // With the voice files she answers Enter and gives the plain Retry answer when
  // no key sentence reacts.
  for (int v : {-3, 0, 72, -4, -5}) WriteFile(VoiceFileName(v), TestWav(220));
  Start();
  const int32_t before = Tally.OutcomeLast;
  Run("problem romaji あいう");
  Run("key RETURN");
  EXPECT_EQ(Main().ScreenMode, 3);
  Run("key A\nkey R\nkey I\nkey G\nkey A\nkey T\nkey O\nkey U");
  EXPECT_EQ(TextToUtf8(Cycle().Matcher().TypedText()), "ありがとう");
  EXPECT_EQ(Tally.OutcomeLast, before);
  for (const UnitRecord& r : UnitRecords) EXPECT_EQ(r.OutcomePos, 0);
  const size_t mark = Plat().Sounds.size();
  FinishWith("RETURN");
  std::vector<std::string> voices;
  for (size_t i = 0; i < Plat().Sounds.size(); ++i)
    if (Plat().Sounds[i].What == "voice") voices.push_back(Plat().Sounds[i].Name);
  ASSERT_GE(voices.size(), 2u);
  EXPECT_NE(std::find(voices.begin(), voices.end(), VoiceFileName(-4)), voices.end());
  EXPECT_EQ(voices.back(), VoiceFileName(-5));  // the Retry answer
  EXPECT_LT(mark, Plat().Sounds.size());
  EXPECT_EQ(TextToUtf8(Cycle().ProblemText()), "ありがとう空");
  EXPECT_TRUE(Cycle().RepeatFlag());
  EXPECT_EQ(Main().ScreenMode, 1);
}

TEST_F(CycleTest, ShortNAndItsKeysThroughTheWholeProgram) {
  Start();
  Run("problem romaji かんき\nkey SPACE\nkey K\nkey A\nkey N\nkey K\nkey I");
  nlohmann::json d = driver->Dump();
  EXPECT_EQ(d["screen_mode"], 4);
  EXPECT_EQ(d["typed_text"], "かんき");
  ASSERT_EQ(d["keys"].size(), 5u);
  EXPECT_EQ(d["keys"][3]["commits"][0][1], "ん");
  EXPECT_EQ(d["nn_flag"], 0);
}

TEST_F(CycleTest, ThePresentedBoardHasGuidesKanaLabelsAndClickAreas) {
  Start();
  // Twenty-four kana: the first board line holds 16 cells of 42 pixels (51 + 16 × 42 +
  // strokes stays below 759), so the line wraps.
  Run("problem romaji あいうえおかきくけこさしすせそたちつてとなにぬね");
  const Surface& back = Main().Screen.BackBuffer;
  const Surface& shown = Plat().WindowOf(WindowId::Main).Screen;
  const std::vector<TClic>& clicks = Main().Screen.Clicks.Items();
  ASSERT_GE(clicks.size(), 24u);
  // The first cell: its label area starts at the kana's left edge - 2, 17 above the line.
  EXPECT_EQ(clicks[0].Y, 237 - 17);
  EXPECT_EQ(clicks[0].Id, *UnitOfText(u"あ"));
  // The second line starts again at the left margin, one line (83) lower.
  bool wrapped = false;
  for (const TClic& c : clicks) wrapped |= c.Y == 237 + 83 - 17;
  EXPECT_TRUE(wrapped);
  // Every click area lies on the board and right of the margin.
  for (const TClic& c : clicks) {
    EXPECT_GE(c.X, 51 - 10);
    EXPECT_LE(c.X + c.Width, 759 + 10);
  }
  // The window shows what BackBuffer holds on the board (but for the start plate,
  // whose blink is drawn on the window alone).
  const Rect plate{45, 267, 91, 31};
  for (int y = 230; y < 340; y += 7)
    for (int x = 51; x < 759; x += 11)
      if (!plate.Contains(x, y)) {
        ASSERT_EQ(back.Get(x, y), shown.Get(x, y)) << x << "," << y;
      }
  // The kana glyph of the first cell is drawn from the big plain sheet (style 0).
  const Glyphs& g = *Main().Glyph;
  const int kanaColumn = GlyphIndexOf(u'あ') - kKeyGlyphCount;
  // The label anchor L lies 9 pixels left of the kana (L = x after the glyph - 41).
  const int cellX = clicks[0].X + 9;
  int same = 0;
  for (int dy = 0; dy < 31; ++dy)
    for (int dx = 0; dx < 32; ++dx)
      same += back.Get(cellX + dx, 237 - 6 + dy) ==
              g.BigFontPlain.Get(33 * kanaColumn + 1 + dx, 32 + 1 + dy);
  EXPECT_GT(same, 31 * 32 * 9 / 10);
}

TEST_F(CycleTest, OnAWrappedProblemEveryTypedUnitStaysUnderItsProblemUnit) {
  Start();
  // A sentence of four board lines, whose units of three romaji letters wrap whole on
  // the problem line; typed glyph by glyph they would wrap later.
  Run("problem romaji " + TextToUtf8(BuiltInContent().Long.Record(342)));
  const std::vector<TClic> problem = Main().Screen.Clicks.Items();
  ASSERT_GT(problem.back().Y, problem.front().Y + 2 * 83);
  Run("key SPACE");
  TypeRomajiProblem();
  EXPECT_EQ(Main().ScreenMode, 4);
  EXPECT_FALSE(Cycle().BoardFull());
  // Click areas: each problem unit's over its labels, then each typed unit's over its
  // feedback, 29 pixels lower plus the 11 between the two areas.
  const std::vector<TClic>& all = Main().Screen.Clicks.Items();
  ASSERT_EQ(all.size(), 2 * problem.size());
  for (size_t i = 0; i < problem.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(all[problem.size() + i].X, problem[i].X);
    EXPECT_EQ(all[problem.size() + i].Y, problem[i].Y + 40);
  }
  FinishWith("SPACE");
  EXPECT_TRUE(Main().Lessons.Stage.Cleared[1]);
}

TEST_F(CycleTest, UnitTimerShowsOnTheWindowOnly) {
  Start();
  Run("key SPACE\nkey " + KeyFor(Cycle().ProblemText()[0]));
  Run("ms 1500");  // the glyph flashes are over
  const Surface before = Main().Screen.BackBuffer;
  Run("ms 1000\nframes 1");
  // The board of BackBuffer is untouched (the work clock above it does change).
  const Surface& back = Main().Screen.BackBuffer;
  const Surface& shown = Plat().WindowOf(WindowId::Main).Screen;
  int backChanged = 0, shownDiffers = 0;
  for (int y = 220; y < 567; ++y)
    for (int x = 0; x < 798; ++x) {
      backChanged += back.Get(x, y) != before.Get(x, y);
      shownDiffers += shown.Get(x, y) != before.Get(x, y);
    }
  EXPECT_EQ(backChanged, 0);
  EXPECT_GT(shownDiffers, 0);
}

}  // namespace
}  // namespace quill
