// The score screen: what a finished stage and the Score control show, the spans
// of the graphs, stage changes while it is up, and leaving it.
#include "app/RecordScreensFixture.h"
#include "ui/QuillChipHintU.h"
#include "records/KeystrokeStats.h"
#include "screens/ScreenKit.h"

namespace quill {
namespace {

constexpr Rect kNewLabel{31, 104, 89, 16};

TEST(ScoreScreenRules, DifferenceGrades) {
  struct Case {
    int difference, range, grade;
  } cases[] = {{1, 999, 5},     {0, 999, 1},     {-49, 999, 1},   {-50, 999, 2},  {-399, 999, 2},
               {-400, 999, 3},  {-899, 999, 3},  {-900, 999, 4},  {-999, 999, 4}, {9999, 9999, 5},
               {-499, 9999, 1}, {-500, 9999, 2}, {-9999, 9999, 4}};
  for (const Case& c : cases)
    EXPECT_EQ(DifferenceGrade(c.difference, c.range), c.grade) << c.difference << "/" << c.range;
}

TEST(ScoreScreenRules, GraphHeightsAndTheirEdges) {
  // Stored values are the result + 1.
  EXPECT_EQ(ExactGraphY(4001, 527), 527);
  EXPECT_EQ(ExactGraphY(10000, 527), 305);
  EXPECT_EQ(ExactGraphY(7000, 527), 527 - 2999 * 222 / 5999);
  EXPECT_EQ(ExactGraphY(1, 527), 527);  // 0 %: on the bottom edge
  EXPECT_EQ(SpeedGraphY(2, 527), 305);  // 1 ms: fastest, at the top
  EXPECT_EQ(SpeedGraphY(1201, 527), 527);
  EXPECT_EQ(SpeedGraphY(5001, 527), 527);  // slower than 1.2 s: on the bottom edge
}

TEST_F(RecordScreensTest, AFirstRunOnAStageShowsNewAndSaysItsLine) {
  WriteScreenVoices();
  Start();
  const size_t soundsBefore = Plat().Sounds.size();
  TypeRun(PaceOf);
  Settle();
  ASSERT_EQ(Mode(), mode::kScore);
  EXPECT_TRUE(NewRecord);
  EXPECT_EQ(FinishedStage, 0);
  EXPECT_TRUE(PictureAt(Main().Screen.PartsSheet, kNewLabel, 303, 256));
  EXPECT_EQ(PatternsOfGroup(kScoreNewGroup), 1);
  EXPECT_EQ(VoicesSince(soundsBefore), (std::vector<std::string>{"z71.wav"}));
  // The run's values on the stage's row: no miss, and the average pace.
  EXPECT_EQ(StageTable[0].Exact, 9999);
  EXPECT_TRUE(NumberShownAt("99.99", 324, 18, 0));
  const std::string speed = ZeroPadded(StageTable[0].Speed, 4);
  EXPECT_TRUE(NumberShownAt(speed.substr(0, 1) + "`" + speed.substr(1), 398, 18,
                            SpeedGrade(StageTable[0].Speed)));
  // Both results beat the empty best: the markers blink in the better colour.
  ASSERT_EQ(PatternsOfGroup(kScoreMarkerGroup), 2);
  for (size_t i = 0; i < Main().Screen.Patterns.Count(); ++i) {
    const TPtn& p = Main().Screen.Patterns.At(i);
    if (p.Group == kScoreMarkerGroup && !p.Finished) {
      EXPECT_EQ(p.MarkerColour, Rgb(173, 211, 247));
    }
  }
  // The first records carry the day of the first finished run.
  Run("key LEFT");
  EXPECT_TRUE(NumberShownAt("2026.12.18", 63, 535, 0));
  // OK leads on to the weak points of this run and keeps the better values.
  Run("key SPACE");
  Settle();
  EXPECT_EQ(Mode(), mode::kWeak);
  EXPECT_EQ(BestTable[0].Exact, 0);  // the best before the run, until the next result
  EXPECT_EQ(StageTable[0].Exact, 9999);
}

TEST_F(RecordScreensTest, TheScoreControlWithoutAFinishedStage) {
  WriteScreenVoices();
  Start();
  const size_t from = Plat().Sounds.size();
  Run("key ctrl+S");
  Settle();
  ASSERT_EQ(Mode(), mode::kScore);
  EXPECT_TRUE(Score().BackdropReady());
  EXPECT_FALSE(PictureAt(Main().Screen.PartsSheet, kNewLabel, 303, 256));
  EXPECT_EQ(PatternsOfGroup(kScoreNewGroup), 0);
  EXPECT_TRUE(VoicesSince(from).empty());
  // Space while the screen is being left does nothing more.
  Run("key SPACE\nkey SPACE");
  EXPECT_EQ(Mode(), mode::kScorePassing);
  Settle();
  EXPECT_EQ(Mode(), mode::kReady);
  EXPECT_EQ(Main().Lessons.Stage.LessonKind, kRegularStage);
  EXPECT_EQ(FinishedStage, -1);
}

TEST_F(RecordScreensTest, SpansClampAtTheirEndsAndAnEmptyStageHasNoMarker) {
  Start();
  Run("key ctrl+S");
  Settle();
  EXPECT_EQ(Score().Span(), kSpanLastRecords);
  // Stage 0 was never finished: no point, no marker, the empty date.
  EXPECT_EQ(PatternsOfGroup(kScoreMarkerGroup), 0);
  struct Case {
    const char* key;
    int span;
  } cases[] = {{"LEFT", 0}, {"LEFT", 0}, {"RIGHT", 1}, {"RIGHT", 2}, {"RIGHT", 2}, {"LEFT", 1}};
  for (const Case& c : cases) {
    const size_t from = Plat().Sounds.size();
    Run(std::string("key ") + c.key);
    EXPECT_EQ(Score().Span(), c.span) << c.key;
    EXPECT_TRUE(EffectSince(from, "SE2")) << "redrawn with its sound also at an end";
    // The date belongs to the first records; the other spans blank it.
    for (int x : {63, 439})
      EXPECT_TRUE(NumberShownAt("2002.00.00", x, 535, c.span == 0 ? 0 : 7)) << c.span;
    EXPECT_EQ(PatternsOfGroup(kScoreMarkerGroup), 0);
  }
}

// QuillSS.dat with stage 0's last two results of each kind (stored as value + 1).
std::string LastResultsFile(int exactBefore, int exactLast, int speedBefore, int speedLast) {
  std::string out;
  for (int s = 0; s < 16; ++s) {
    for (int kind = 0; kind < 2; ++kind)
      for (int e = 40; e < 60; ++e) {
        int v = 0;
        if (s == 0 && e == 58) v = (kind == 0 ? exactBefore : speedBefore) + 1;
        if (s == 0 && e == 59) v = (kind == 0 ? exactLast : speedLast) + 1;
        out += " " + std::to_string(v);
      }
    out += "\r\n";
  }
  return out;
}

TEST_F(RecordScreensTest, ResultsBeyondTheGraphsSitOnTheirEdges) {
  // 99.99 % then 30 %, 1 ms then 2.5 s.
  WriteFile("QuillSS.dat", LastResultsFile(9999, 3000, 1, 2500));
  Start();
  Run("key ctrl+S");
  Settle();
  Run("key RIGHT");  // the last 20 results
  ASSERT_EQ(Score().Span(), kSpanLastResults);
  const Pixel pen = Rgb(240, 255, 145);
  const Surface& back = Main().Screen.BackBuffer;
  for (int left : {87, 463}) {
    SCOPED_TRACE(left);
    // Entry 18 at the top edge, entry 19 at the bottom edge, joined by the line.
    EXPECT_EQ(back.Get(left + 14 + 13 * 18, 305), pen);
    int bottomRow = 0;
    for (int x = left + 14 + 13 * 18; x <= left + 14 + 13 * 19; ++x)
      bottomRow += back.Get(x, 526) == pen;
    EXPECT_GT(bottomRow, 0);
    // The latest result's marker sits on the last point, on the bottom edge.
    bool found = false;
    for (size_t i = 0; i < Main().Screen.Patterns.Count(); ++i) {
      const TPtn& p = Main().Screen.Patterns.At(i);
      if (p.Group == kScoreMarkerGroup && !p.Finished &&
          p.Destination.Left == left + 14 + 13 * 19 - 4) {
        found = true;
        EXPECT_EQ(p.Destination.Top, 527 - 4);
        EXPECT_EQ(p.MarkerColour, Rgb(241, 50, 150));  // not better than the best
      }
    }
    EXPECT_TRUE(found);
  }
}

TEST_F(RecordScreensTest, AStageChangeRedrawsForTheNewStageWithoutALine) {
  WriteScreenVoices();
  Start();
  TypeRun(PaceOf);
  Settle();
  ASSERT_EQ(Mode(), mode::kScore);
  const size_t from = Plat().Sounds.size();
  Run("key N\nframes 5");  // the score screen's Next, through the main one
  EXPECT_EQ(Main().Lessons.Stage.CurrentStage, 1);
  EXPECT_EQ(Mode(), mode::kScore);
  EXPECT_FALSE(NewRecord);
  EXPECT_EQ(PatternsOfGroup(kScoreNewGroup), 0);
  EXPECT_FALSE(PictureAt(Main().Screen.PartsSheet, kNewLabel, 303, 256));
  EXPECT_TRUE(VoicesSince(from).empty());
  EXPECT_EQ(Tally.OutcomeLast, -1);  // the new stage starts afresh
  // The differences now stand on stage 1's row.
  EXPECT_TRUE(NumberShownAt("-0.00", 358 + 5, 18 + 15, 1));
  // A row of the table chooses its stage directly.
  Run("click 260 80\nframes 5");  // row 4
  EXPECT_EQ(Main().Lessons.Stage.CurrentStage, 4);
  EXPECT_EQ(Mode(), mode::kScore);
  Run("wheel up 300 40\nframes 5");  // over the table: one stage back
  EXPECT_EQ(Main().Lessons.Stage.CurrentStage, 3);
  // Not reached by finishing this stage: OK goes back to typing it.
  Run("key RETURN");
  Settle();
  EXPECT_EQ(Mode(), mode::kReady);
  EXPECT_EQ(FinishedStage, -1);
  EXPECT_EQ(Main().Lessons.Stage.CurrentStage, 3);
}

TEST_F(RecordScreensTest, ARightPressOnAControlOfEitherScreenAsksForItsHintOnly) {
  Start();
  struct Case {
    int shown;
    int x, y;
    const char* title;
  } cases[] = {
      {mode::kScore, 680, 235, "ＯＫ　　(Space) or (Enter) or (Esc)"},
      {mode::kScore, 225, 100, "ｗｅｂ　ｅＸｉｔ　　(X)"},
      {mode::kScore, 310, 262, "ＮＥＷ ＳＣＯＲＥ　　(表示のみ)"},
      {mode::kScore, 250 + 5 * 3, 20 + 15 * 3, "11　しゃっふる Ｉ　　(直接クリック)"},
      {mode::kScore, 450, 540, "ＳＰＡＮ ＬＡＢＥＬ　　(表示のみ)"},
      {mode::kWeak, 195 + 211, 150, "Ｆｉｎｇｅｒ １　　(1)"},
      {mode::kWeak, 350, 440, "記号　　(F)"},
      {mode::kWeak, 300, 70, "ＲＥＶＥＮＧＥ ６　　(表示のみ)"},
      {mode::kWeak, 360, 530, "ＳＰＡＮ ＧＡＵＧＥ　　(←) or (→)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    if (Mode() != c.shown) {
      Run(IsTypingScreen(Mode()) ? "" : "key ESCAPE");  // back to typing
      Settle();
      Run(c.shown == mode::kScore ? "key ctrl+S" : "key ctrl+W");
      Settle();
    }
    HintLog log(Main());
    Run("click " + std::to_string(c.x) + " " + std::to_string(c.y) + " right\nframes 10");
    EXPECT_EQ(log.titles, (std::vector<std::string>{c.title}));
    EXPECT_TRUE(log.pressed.empty());
    EXPECT_EQ(Mode(), c.shown) << "the screen stays";
    ASSERT_TRUE(Main().ChipHint().Showing());
    EXPECT_EQ(Main().ChipHint().Title().substr(0, Main().ChipHint().Title().find('\n')), c.title);
    Run("hint click 200 56");  // a click on the hint closes it
    EXPECT_FALSE(Main().ChipHint().Showing());
  }
}

TEST_F(RecordScreensTest, TheRankingTextOpensOnlyWhenTheProgramEndsFromTheScoreScreen) {
  struct Case {
    const char* open;  // the screen the program ends from
    const char* exit;
    bool opened;
  } cases[] = {{"key ctrl+S", "key X", true},
               {"key ctrl+S", "click 225 100", true},
               {"key ctrl+S", "key ctrl+X", true},
               {"key ctrl+W", "key ctrl+X", false},
               {"", "key ctrl+X", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.open) + " / " + c.exit);
    SetUp();
    Start();
    Run(c.open);
    Settle();
    Run(c.exit);
    Run("frames 12");
    ASSERT_TRUE(driver->Closed());
    if (c.opened)
      EXPECT_EQ(Plat().OpenedDocuments,
                (std::vector<std::string>{Plat().DataDir() + "QuillRC.txt"}));
    else
      EXPECT_TRUE(Plat().OpenedDocuments.empty());
  }
}

}  // namespace
}  // namespace quill
