// The weak-point screen: the revenge list a stage run leaves, the rank windows
// and the limit level, and the special lessons it starts and takes back.
#include <algorithm>

#include "app/RecordScreensFixture.h"
#include "lessons/StageCatalogue.h"
#include "records/KeystrokeStats.h"
#include "records/Settings.h"
#include "records/WeakPoints.h"
#include "tools/headless/Driver.h"

namespace quill {
namespace {

constexpr Rect kOkImage{438, 55, 131, 37};

bool SameUnitRecords(const UnitRecordTable& a, const UnitRecordTable& b) {
  for (size_t u = 0; u < a.size(); ++u)
    if (a[u].Outcomes != b[u].Outcomes || a[u].OutcomePos != b[u].OutcomePos ||
        a[u].Speeds != b[u].Speeds || a[u].SpeedPos != b[u].SpeedPos)
      return false;
  return true;
}

bool SameFingerRecords(const FingerRecordTable& a, const FingerRecordTable& b) {
  for (size_t f = 0; f < a.size(); ++f)
    if (a[f].Intervals != b[f].Intervals || a[f].IntervalPos != b[f].IntervalPos ||
        a[f].Outcomes != b[f].Outcomes || a[f].OutcomePos != b[f].OutcomePos)
      return false;
  return true;
}

class WeakScreenTest : public RecordScreensTest {
 protected:
  // Stage 0 typed to its end, then on from its score to its weak points.
  std::set<int> FinishStageZero(std::map<int, int> misses = {}) {
    Start();
    const std::set<int> typed = TypeRun(PaceOf, std::move(misses));
    Settle();
    EXPECT_EQ(Mode(), mode::kScore);
    Run("key SPACE");
    Settle();
    EXPECT_EQ(Mode(), mode::kWeak);
    return typed;
  }
  // The typed units that take part in the rankings, slowest first.
  static std::vector<int> SlowestFirst(const std::set<int>& typed) {
    std::vector<int> units;
    for (int u : typed)
      if (!OutOfRankings(u)) units.push_back(u);
    std::sort(units.begin(), units.end(), [](int a, int b) { return PaceOf(a) > PaceOf(b); });
    return units;
  }
  bool Offered(ControlId id) {
    const std::vector<Control>& list = *Weak().Controls();
    return std::any_of(list.begin(), list.end(), [id](const Control& c) { return c.Id == id; });
  }
  void ChangeStageTo(int stage) {
    while (Main().Lessons.Stage.CurrentStage < stage) Run("key ctrl+N\nframes 4");
  }
};

TEST_F(WeakScreenTest, AfterAStageWithoutMissesTheSixSlowestUnitsOfTheRun) {
  WriteScreenVoices();
  const size_t from = Plat().Sounds.size();
  const std::set<int> typed = FinishStageZero();
  const std::vector<int> slowest = SlowestFirst(typed);
  ASSERT_GE(slowest.size(), 6u);
  std::vector<RevengeEntry> expected;
  for (size_t k = 0; k < 6; ++k) expected.push_back({slowest[k], -PaceOf(slowest[k])});
  EXPECT_EQ(Main().Lessons.Revenge, expected);
  // The panel shows them as speeds, each beside the last.
  for (size_t k = 0; k < 6; ++k) {
    const int ms = PaceOf(slowest[k]);
    EXPECT_TRUE(NumberShownAt(SpeedShort(ms), (ms <= 999 ? 258 : 259) + 30 * static_cast<int>(k),
                              53, SpeedGrade(ms)))
        << k;
  }
  EXPECT_TRUE(PictureAt(Main().Screen.WeakBackdrop(), kOkImage, kOkImage.X, kOkImage.Y));
  EXPECT_TRUE(Weak().OkOffered());
  const std::vector<std::string> voices = VoicesSince(from);
  EXPECT_EQ(std::count(voices.begin(), voices.end(), "z70.wav"), 1);
  // The dump carries the list, the rank table and the stage's records.
  const nlohmann::json dump = driver->Dump();
  ASSERT_EQ(dump["revenge"].size(), 6u);
  EXPECT_EQ(dump["revenge"][0]["unit"], slowest[0]);
  EXPECT_EQ(dump["revenge"][0]["value"], -PaceOf(slowest[0]));
  EXPECT_EQ(dump["revenge"][0]["text"], TextToUtf8(KanaOfUnit(slowest[0])));
  EXPECT_EQ(dump["rank_table"][0][1][0][0], Main().Lessons.Rank.Units[0][1][0][0]);
  EXPECT_EQ(dump["stage_table"][0][0], 9999);
  EXPECT_EQ(dump["best_table"][0][0], 0);
  EXPECT_EQ(dump["growth"][0]["exact"][59], 10000);
  EXPECT_EQ(dump["first_practice_date"][0], 20261218);
  EXPECT_EQ(dump["score_screen"]["finished_stage"], 0);
}

TEST_F(WeakScreenTest, AfterMissesOnTwoUnitsThoseComeFirst) {
  // Three misses on Ｆ and one on Ｊ, the drills' first two letters.
  const int f = *UnitOfCharacter(u'Ｆ');
  const int j = *UnitOfCharacter(u'Ｊ');
  const std::set<int> typed = FinishStageZero({{f, 3}, {j, 1}});
  const std::vector<RevengeEntry>& list = Main().Lessons.Revenge;
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[0].Unit, f);
  EXPECT_EQ(list[1].Unit, j);
  EXPECT_LT(list[0].Value, list[1].Value);
  EXPECT_GE(list[1].Value, 0);
  std::vector<int> others;
  for (int u : SlowestFirst(typed))
    if (u != f && u != j) others.push_back(u);
  for (size_t k = 2; k < 6; ++k)
    EXPECT_EQ(list[k], (RevengeEntry{others[k - 2], -PaceOf(others[k - 2])}));
  EXPECT_TRUE(NumberShownAt(AccuracyShort(list[0].Value), 255, 53, AccuracyGrade(list[0].Value)));
}

TEST_F(WeakScreenTest, TheWeakPointControlShowsThePlaceholderAndOffersNoOk) {
  WriteScreenVoices();
  Start();
  const size_t from = Plat().Sounds.size();
  Run("key ctrl+W");
  Settle();
  ASSERT_EQ(Mode(), mode::kWeak);
  EXPECT_FALSE(Weak().StageJustFinished());
  EXPECT_FALSE(Offered(ControlId::WeakOk));
  EXPECT_TRUE(PictureAt(Main().Screen.WeakBackdrop(), Rect{252, 39, 177, 23}, 252, 39));
  EXPECT_FALSE(PictureAt(Main().Screen.WeakBackdrop(), kOkImage, kOkImage.X, kOkImage.Y));
  EXPECT_TRUE(VoicesSince(from).empty());
  // Neither OK nor EXTRA REVENGE acts; the screen stays.
  Run("key SPACE\nkey E\nframes 10");
  EXPECT_EQ(Mode(), mode::kWeak);
  EXPECT_EQ(Main().Lessons.Stage.LessonKind, kRegularStage);
  // The groups are character boxes: the first unit of the accuracy side's letters.
  const int worst = Main().Lessons.Rank.Units[0][0][0][0];
  EXPECT_EQ(Main().Screen.Clicks.FindClick(41 + 2 + 32 - 41 + 10, 254 - 10), worst);
}

TEST_F(WeakScreenTest, ARunThatLeftNoRevengeListOffersNoRevengeLesson) {
  Start();
  FinishedStage = 0;  // a finished run whose every problem was a repeat, taken as given
  Run("key ctrl+W");
  Settle();
  ASSERT_TRUE(Weak().StageJustFinished());
  Run("key E\nframes 10");
  EXPECT_EQ(Mode(), mode::kWeak);
  EXPECT_EQ(Main().Lessons.Stage.LessonKind, kRegularStage);
}

TEST_F(WeakScreenTest, TheLimitLevelWrapsAndResizesTheCompoundWindows) {
  Start();
  ChangeStageTo(5);  // a kana stage shows the compound kana
  Run("key ctrl+W");
  Settle();
  ASSERT_EQ(ProgramSettings.LimitLevel, 1);
  struct Case {
    const char* key;
    int level;
  } cases[] = {{"L", 0},       {"L", 3},       {"shift+L", 0}, {"shift+L", 1},
               {"shift+L", 2}, {"shift+L", 3}, {"shift+L", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Run(std::string("key ") + c.key);
    EXPECT_EQ(ProgramSettings.LimitLevel, c.level);
    EXPECT_TRUE(PictureAt(Main().Screen.PartsSheet, Rect{32 + 16 * c.level, 66, 16, 12}, 377, 492));
    // The second window starts one window step into the level's list.
    const std::vector<int> listed = RankGroupUnits(kRankGroupCompound, c.level);
    for (int rank = 0; rank < 8; ++rank)
      for (int u : Main().Lessons.Rank.Units[rank][0][kRankGroupCompound])
        EXPECT_TRUE(IsInLimitList(c.level, u)) << u;
    EXPECT_EQ(listed.size(), (std::vector<size_t>{36, 59, 75, 119})[c.level]);
  }
  // The level is a setting: it is saved at exit.
  Run("key ctrl+X\nframes 12");
  std::string ini;
  ASSERT_TRUE(Plat().ReadFile(Plat().DataDir() + "Quill.ini", ini, kMaxSettingsFileBytes));
  EXPECT_NE(ini.find("LimitLevel=0"), std::string::npos);
}

TEST_F(WeakScreenTest, RankWindowsFollowTheArrowsAndTheGauge) {
  Start();
  Run("key ctrl+W");
  Settle();
  EXPECT_EQ(Main().Lessons.RankLevel, 0);
  struct Case {
    const char* input;
    int level;
  } cases[] = {{"key LEFT", 0},      {"key RIGHT", 1},     {"click 420 530", 7}, {"key RIGHT", 7},
               {"click 358 530", 0}, {"click 371 530", 0}, {"click 392 530", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const size_t from = Plat().Sounds.size();
    Run(c.input);
    EXPECT_EQ(Main().Lessons.RankLevel, c.level);
    EXPECT_TRUE(EffectSince(from, "SE2"));
    EXPECT_TRUE(PictureAt(Main().Screen.PartsSheet, Rect{32, 58, 5, 6}, 372 + 7 * c.level, 534));
    EXPECT_TRUE(PictureAt(Main().Screen.PartsSheet,
                          Rect{123 + 34 * (c.level / 4), 28 + 7 * (c.level % 4), 34, 6}, 286, 223));
  }
  // The hint of the gauge names the window shown.
  const Control* gauge = FindControl(*Weak().Controls(), ControlId::RankGauge);
  ASSERT_NE(gauge, nullptr);
  EXPECT_NE(gauge->Text.find("現在 [Bad-4]"), std::string::npos);
}

TEST_F(WeakScreenTest, LessonsStartFromTheirKeysAndComeBackHere) {
  struct Case {
    int stage;
    const char* key;
    int lessonKind;  // -1: nothing starts
  } cases[] = {
      {0, "T", 0},  {0, "Y", 10}, {0, "F", 3},        {0, "J", 13}, {0, "G", -1},
      {0, "H", -1}, {0, "1", 21}, {0, "NUMPAD4", 24}, {0, "7", 25}, {0, "NUMPAD0", 28},
      {5, "T", 1},  {5, "Y", 11}, {5, "G", 2},        {5, "H", 12}, {5, "9", 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stage) + " " + c.key);
    SetUp();
    Start();
    ChangeStageTo(c.stage);
    Run("key ctrl+W");
    Settle();
    ASSERT_EQ(Mode(), mode::kWeak);
    const size_t patterns = Main().Screen.Patterns.Count();
    Run(std::string("key ") + c.key);
    if (c.lessonKind < 0) {
      // The button moves and nothing else happens.
      EXPECT_GT(Main().Screen.Patterns.Count(), patterns);
      Run("frames 10");
      EXPECT_EQ(Mode(), mode::kWeak);
      EXPECT_EQ(Main().Lessons.Stage.LessonKind, kRegularStage);
      continue;
    }
    EXPECT_EQ(Mode(), mode::kWeakPassing);
    Settle();
    ASSERT_EQ(Mode(), mode::kReady);
    EXPECT_EQ(Main().Lessons.Stage.LessonKind, c.lessonKind);
    EXPECT_EQ(Main().Lessons.Stage.CurrentStage, c.stage);
    if (c.lessonKind < kFingerLessonFirst) {
      // A twelve lesson types the units of its rank window.
      const auto& window = Main().Lessons.Rank.Units[0][c.lessonKind / 10][c.lessonKind % 10];
      const Text text = Cycle().ProblemText();
      for (size_t i = 0; i + 1 < text.size(); ++i) {
        bool inWindow = false;
        for (int u : window) inWindow = inWindow || KanaOfUnit(u).find(text[i]) != Text::npos;
        EXPECT_TRUE(inWindow) << TextToUtf8(text);
      }
    }
    // Twenty problems later, skipped or not, the lesson returns here.
    SkipRun();
    Settle();
    EXPECT_EQ(Mode(), mode::kWeak);
    EXPECT_EQ(Main().Lessons.Stage.LessonKind, c.lessonKind);
  }
}

TEST_F(WeakScreenTest, AfterTheLastStageOkIsHiddenButRevengeAndCancelWork) {
  WriteScreenVoices();
  Start();
  ChangeStageTo(kCreditsStage);
  // The credits run is long: its end is taken as given, with a revenge list.
  FinishedStage = kCreditsStage;
  Main().Lessons.Revenge = {{72, 5000}, {73, -400}};
  Main().Lessons.RevengeTexts = {KanaOfUnit(72), KanaOfUnit(73)};
  const size_t from = Plat().Sounds.size();
  Run("key ctrl+W");
  Settle();
  ASSERT_TRUE(Weak().StageJustFinished());
  EXPECT_FALSE(Weak().OkOffered());
  EXPECT_FALSE(Offered(ControlId::WeakOk));
  EXPECT_FALSE(PictureAt(Main().Screen.WeakBackdrop(), kOkImage, kOkImage.X, kOkImage.Y));
  EXPECT_TRUE(NumberShownAt(AccuracyShort(5000), 255, 53, AccuracyGrade(5000)));
  EXPECT_TRUE(NumberShownAt(SpeedShort(400), 258 + 30, 53, SpeedGrade(400)));
  EXPECT_TRUE(VoicesSince(from).empty());  // no line after the last stage
  Run("key SPACE\nframes 10");
  EXPECT_EQ(Mode(), mode::kWeak);
  // EXTRA REVENGE starts the revenge lesson on its two units.
  Run("key E");
  Settle();
  ASSERT_EQ(Mode(), mode::kReady);
  EXPECT_EQ(Main().Lessons.Stage.LessonKind, kRevengeLesson);
  EXPECT_EQ(Cycle().ProblemText(), KanaOfUnit(72) + KanaOfUnit(73) + u"空");
  SkipRun();
  Settle();
  ASSERT_EQ(Mode(), mode::kWeak);
  // CANCEL: back to the same stage, without her retry line after the last stage.
  const size_t beforeCancel = Plat().Sounds.size();
  Run("key ESCAPE");
  Settle();
  EXPECT_EQ(Mode(), mode::kReady);
  EXPECT_EQ(Main().Lessons.Stage.CurrentStage, kCreditsStage);
  EXPECT_EQ(Main().Lessons.Stage.LessonKind, kRegularStage);
  EXPECT_EQ(FinishedStage, -1);
  EXPECT_TRUE(VoicesSince(beforeCancel).empty());
  EXPECT_TRUE(EffectSince(beforeCancel, "SE0"));
}

TEST_F(WeakScreenTest, AnEscapeHeldToSkipALessonDoesNotCancelTheScreenItEndsOn) {
  Start();
  Run("key ctrl+W");
  Settle();
  Run("key T");
  Settle();
  ASSERT_EQ(Main().Lessons.Stage.LessonKind, 0);
  Run("down ESCAPE");
  for (int i = 0; i < 40 && Mode() != mode::kWeak; ++i) Run("repeat ESCAPE\nframes 1");
  ASSERT_EQ(Mode(), mode::kWeak);
  Run("repeat ESCAPE\nframes 3\nrepeat ESCAPE");
  EXPECT_EQ(Mode(), mode::kWeak);
  Run("up ESCAPE\nframes 10\nkey ESCAPE");  // released: now Escape is CANCEL
  EXPECT_EQ(Mode(), mode::kWeakPassing);
}

TEST_F(WeakScreenTest, TheCommonAreaStaysAsItIsAcrossTheScreens) {
  Start();
  const Rect questionMark{73, 82, 16, 12};  // the Question switch's mark
  const Rect markOff{341, 109, 16, 12};     // the empty box on the button sheet
  Run("key ctrl+W");
  Settle();
  // The left wing is the typing screen's, with its switches working here.
  EXPECT_FALSE(PictureAt(Main().Screen.ButtonSheet, markOff, questionMark.X, questionMark.Y));
  Run("key ctrl+Q\nkey DOWN\nframes 5");  // Question off, and on to stage 1
  ASSERT_EQ(Main().Lessons.Stage.CurrentStage, 1);
  EXPECT_TRUE(PictureAt(Main().Screen.ButtonSheet, markOff, questionMark.X, questionMark.Y));
  // Back on the typing screen both stay as they were changed.
  Run("key ESCAPE");
  Settle();
  ASSERT_EQ(Mode(), mode::kReady);
  EXPECT_TRUE(PictureAt(Main().Screen.ButtonSheet, markOff, questionMark.X, questionMark.Y));
  const Rect row1 = StageRowRect(1);
  EXPECT_TRUE(PictureAt(Main().Screen.ButtonSheet, StageLabelSource(1, 2), row1.X, row1.Y));
  const Rect row0 = StageRowRect(0);
  EXPECT_TRUE(PictureAt(Main().Screen.ButtonSheet, StageLabelSource(0, 0), row0.X, row0.Y));
}

TEST_F(WeakScreenTest, ARoundTripRecordsTheStageAndNothingOfTheRevengeLesson) {
  FinishStageZero();
  const StageRecordTable stages = StageTable;
  const StageRecordTable best = BestTable;
  const GrowthTable growth = GrowthHistory;
  const UnitRecordTable units = UnitRecords;
  const FingerRecordTable fingers = FingerRecords;
  const std::vector<RevengeEntry> revenge = Main().Lessons.Revenge;
  ASSERT_EQ(stages[0].Exact, 9999);
  Run("key E");
  Settle();
  ASSERT_EQ(Main().Lessons.Stage.LessonKind, kRevengeLesson);
  // Typed to its end like any run, with misses, which count for nothing here.
  TypeRun([](int) { return 200; }, {{revenge[0].Unit, 2}});
  Settle();
  EXPECT_EQ(Mode(), mode::kWeak);
  EXPECT_EQ(Main().Lessons.Stage.LessonKind, kRevengeLesson);
  // Scores stay; only the practice time (WORK) goes on counting while she types.
  for (int i = 0; i < kStageSlots; ++i) {
    EXPECT_EQ(StageTable[i].Exact, stages[i].Exact) << i;
    EXPECT_EQ(StageTable[i].Speed, stages[i].Speed) << i;
  }
  EXPECT_TRUE(BestTable == best);
  EXPECT_TRUE(GrowthHistory == growth);
  EXPECT_TRUE(SameUnitRecords(UnitRecords, units));
  EXPECT_TRUE(SameFingerRecords(FingerRecords, fingers));
  EXPECT_EQ(Tally.OutcomeLast, -1);
  EXPECT_EQ(Main().Lessons.Revenge, revenge);
  // Still the weak points of stage 0: OK goes on to stage 1 with her start line.
  EXPECT_TRUE(Weak().OkOffered());
  Run("key SPACE");
  Settle();
  EXPECT_EQ(Mode(), mode::kReady);
  EXPECT_EQ(Main().Lessons.Stage.CurrentStage, 1);
  EXPECT_EQ(Main().Lessons.Stage.LessonKind, kRegularStage);
  EXPECT_EQ(FinishedStage, -1);
}

}  // namespace
}  // namespace quill
