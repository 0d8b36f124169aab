/*
 * Checks how a finished run becomes a stage's score and how scores are kept over time. SetRun
 * fills the global Tally, StageResult turns it into the stage's row of StageTable, its growth
 * lists and its first practice date, and MergeBest then brings back whatever was better in
 * BestTable. ComputeTotals derives the slot after the last stage from all the others. Since all of
 * this is global state, the fixture resets it before each test, and the order of the calls within
 * a test matters.
 */
#include "records/StageScores.h"

#include <gtest/gtest.h>

#include <vector>

#include "RecordsTestSupport.h"
#include "records/KeystrokeRecords.h"

namespace quill {
namespace {

using quill::testing::ResetRecordTables;

// Practice dates are stored as one decimal number, so this day is expected as 2026 * 10000 + 12 *
// 100 + 18 = 20261218.
const LocalDateTime kToday{2026, 12, 18, 9, 5, 7};

// Fills the run tally as a run with these speed samples and outcomes
// (true = completed unit, false = miss) would have.
void SetRun(const std::vector<uint16_t>& speeds, int completions, int misses) {
  Tally = {};
  // The last index is moved on before each write, so it ends on the newest entry; the outcome
  // lists below work alike, with 0 for a completion and 1 for a miss.
  for (uint16_t s : speeds) Tally.SpeedList[++Tally.SpeedLast] = s;
  for (int i = 0; i < completions; ++i) Tally.OutcomeList[++Tally.OutcomeLast] = 0;
  for (int i = 0; i < misses; ++i) Tally.OutcomeList[++Tally.OutcomeLast] = 1;
}

class StageScores : public ::testing::Test {
 protected:
  void SetUp() override { ResetRecordTables(); }
};

// Times are decimal numbers with the hours above the last two digits, which hold the minutes. 130
// + 45 is 90 + 45 = 135 minutes, hence 215, and 100 - 130 is 60 - 90 = -30 minutes.
TEST(TimeAdd, CarriesMinutesIntoHoursAndKeepsSigns) {
  struct Case {
    int32_t a, b, sum;
  } cases[] = {
      {0, 1, 1},      {59, 1, 100},     {159, 1, 200},     {999959, 1, 1000000}, {130, 45, 215},
      {-30, 100, 30}, {100, -130, -30}, {-145, -30, -215}, {99, 0, 139},  // a minute part above 59
                                                                          // still counts as minutes
  };
  for (const auto& c : cases) EXPECT_EQ(TimeAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST_F(StageScores, ClearedTableGivesTheDocumentedTotals) {
  ClearStageTable();
  ComputeTotals();
  for (int s = 0; s < kStageCount; ++s) EXPECT_EQ(StageTable[s], (StageRecord{0, 9999, 0}));
  // The total averages all fifteen stages: 15 * 9999 * 10 / 15.
  EXPECT_EQ(StageTable[kTotalSlot], (StageRecord{0, 99990, 0}));
}

// Each field is repaired by itself: stage 4 loses its bad speed but keeps 5000 and 30. A bad value
// turns into the worst one (0 for Exact, 9999 for Speed) and a bad time into 0, so damaged data
// can never improve a score.
TEST_F(StageScores, ComputeTotalsRepairsOutOfRangeStagesAndCapsTheTotal) {
  for (int s = 0; s < kStageCount; ++s) StageTable[s] = StageRecord{9999, 1, 999959};
  StageTable[2] = StageRecord{10000, 0, 999960};
  StageTable[3] = StageRecord{-1, 10000, -5};
  StageTable[4] = StageRecord{5000, -7, 30};
  ComputeTotals();
  EXPECT_EQ(StageTable[2], (StageRecord{0, 9999, 0}));
  EXPECT_EQ(StageTable[3], (StageRecord{0, 9999, 0}));
  EXPECT_EQ(StageTable[4], (StageRecord{5000, 9999, 30}));
  // 12 stages at 9999 plus 0, 0, 5000 → (119988 + 5000) * 10 / 15.
  EXPECT_EQ(StageTable[kTotalSlot].Exact, 83325);
  // 12 at 1 and three at 9999.
  EXPECT_EQ(StageTable[kTotalSlot].Speed, (12 + 3 * 9999) * 10 / 15);
  // Twelve full stages are far beyond 9999:59.
  EXPECT_EQ(StageTable[kTotalSlot].Work, 9999959);
}

TEST_F(StageScores, WorkStopsAt9999Hours59Minutes) {
  StageTable[3].Work = 959;
  AddWorkMinute(3);
  // Adding one to 959 carries into the hours and gives 1000, not 960.
  EXPECT_EQ(StageTable[3].Work, 1000);
  StageTable[3].Work = 999958;
  AddWorkMinute(3);
  EXPECT_EQ(StageTable[3].Work, 999959);
  AddWorkMinute(3);
  EXPECT_EQ(StageTable[3].Work, 999959);
  AddWorkMinute(15);  // the total slot is not a stage
  AddWorkMinute(-1);
  EXPECT_EQ(StageTable[kTotalSlot].Work, 0);
}

// Better means higher for Exact but lower for Speed, and the two may come from different runs.
// Work is no score: the stage's own time stays, even where the best table holds another. The total
// slot is left out, since it is derived from the stages.
TEST_F(StageScores, MergeBestTakesTheBetterValueFieldByField) {
  StageTable[0] = StageRecord{8000, 500, 10};
  BestTable[0] = StageRecord{9000, 600, 3};
  StageTable[1] = StageRecord{9500, 700, 20};
  BestTable[1] = StageRecord{9000, 400, 5};
  StageTable[kTotalSlot] = StageRecord{1, 2, 3};
  BestTable[kTotalSlot] = StageRecord{7, 8, 9};
  MergeBest();
  EXPECT_EQ(StageTable[0], (StageRecord{9000, 500, 10}));
  EXPECT_EQ(StageTable[1], (StageRecord{9500, 400, 20}));
  EXPECT_EQ(StageTable[kTotalSlot], (StageRecord{1, 2, 3}));
}

TEST_F(StageScores, FirstRunFillsAllThreeListsAndTheDate) {
  // Speed is the mean of the samples, (300 + 500) / 2 = 400; Exact is completions over all
  // outcomes, 9 of 10 = 9000.
  SetRun({300, 500}, 9, 1);
  StageResult(4, kToday);
  EXPECT_EQ(StageTable[4].Speed, 400);
  EXPECT_EQ(StageTable[4].Exact, 9000);
  EXPECT_EQ(FirstPracticeDate[4], 20261218);
  EXPECT_TRUE(NewRecord);
  EXPECT_EQ(FinishedStage, 4);
  for (int kind = 0; kind < 2; ++kind) {
    const GrowthList& g = GrowthHistory[4][kind];
    // Growth entries are stored one higher than their value, so that 0 can mark an empty slot
    // while a result of 0 is still recorded.
    const int32_t stored = (kind == 0 ? 9000 : 400) + 1;
    EXPECT_EQ(g[0], stored);
    EXPECT_EQ(g[39], stored);
    EXPECT_EQ(g[59], stored);
    int filled = 0;
    for (int32_t e : g) filled += e != 0;
    EXPECT_EQ(filled, 3) << "kind " << kind;
  }
  // Only that stage changed.
  EXPECT_EQ(FirstPracticeDate[3], 0);
  EXPECT_EQ(GrowthHistory[3][0][59], 0);
}

// The mean of the samples lies above 9999 and is held there. Neither value beats a stage without
// any record, yet the run still counts as practice and sets the date.
TEST_F(StageScores, RunOfZeroExactAndSlowestSpeedIsNoNewRecord) {
  SetRun({9999, 12000}, 0, 4);
  StageResult(0, kToday);
  EXPECT_EQ(StageTable[0].Exact, 0);
  EXPECT_EQ(StageTable[0].Speed, 9999);
  EXPECT_FALSE(NewRecord);
  EXPECT_EQ(FirstPracticeDate[0], 20261218);
}

TEST_F(StageScores, EqualSpeedGoesToLastResultsOnly) {
  SetRun({400}, 10, 0);
  StageResult(2, kToday);
  SetRun({400}, 9, 1);  // same SPEED, worse EXACT
  StageResult(2, kToday);
  // A list has three parts of twenty: first records from slot 0, last records up to slot 39 and
  // last results up to slot 59. The latter two fill from their end, so slots 39 and 59 hold the
  // newest. An equal speed is no record and therefore moves only the last part.
  const GrowthList& speed = GrowthHistory[2][1];
  EXPECT_EQ(speed[58], 401);
  EXPECT_EQ(speed[59], 401);
  EXPECT_EQ(speed[38], 0);
  EXPECT_EQ(speed[39], 401);
  EXPECT_EQ(speed[0], 401);
  EXPECT_EQ(speed[1], 0);
  const GrowthList& exact = GrowthHistory[2][0];
  // Ten of ten would be 10000, but Exact stops at 9999, which is stored as 10000.
  EXPECT_EQ(exact[58], 10000);
  EXPECT_EQ(exact[59], 9001);
  EXPECT_EQ(exact[39], 9999 + 1);
  EXPECT_EQ(exact[38], 0);
}

// The pushes run from 2000 down to 1976. The first part keeps 2000 to 1981; the other two have
// dropped their five oldest and hold 1995 to 1976.
TEST_F(StageScores, FirstRecordsFreezeAtTwentyWhileLastRecordsSlide) {
  for (int i = 0; i < 25; ++i) PushGrowth(1, 1, 2000 - i);  // every push a faster record
  const GrowthList& g = GrowthHistory[1][1];
  for (int i = 0; i < 20; ++i) EXPECT_EQ(g[i], 2000 - i + 1) << "first record " << i;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(g[20 + i], 2000 - 5 - i + 1) << "last record " << i;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(g[40 + i], 2000 - 5 - i + 1) << "last result " << i;
}

TEST_F(StageScores, FirstRecordsNeverFillAGap) {
  GrowthList& g = GrowthHistory[5][0];
  g[0] = 101;
  g[3] = 301;  // a gap at 1..2 from a hand-edited file
  g[39] = 301;
  // 500 beats the last record of 300, so it is a record, and it goes behind the last used slot (3)
  // instead of into the first empty one (1), which keeps the entries in order of time.
  PushGrowth(5, 0, 500);
  EXPECT_EQ(g[1], 0);
  EXPECT_EQ(g[4], 501);
}

TEST_F(StageScores, WorseResultIsNotARecordAndBestIsKeptBeforeTheRun) {
  SetRun({300}, 10, 0);
  StageResult(6, kToday);  // 9999 at 300 ms
  MergeBest();
  SetRun({600}, 8, 2);
  StageResult(6, kToday);
  EXPECT_FALSE(NewRecord);
  EXPECT_EQ(StageTable[6].Exact, 8000);
  EXPECT_EQ(StageTable[6].Speed, 600);
  // The better values of the run before were carried into the best table...
  EXPECT_EQ(BestTable[6].Exact, 9999);
  EXPECT_EQ(BestTable[6].Speed, 300);
  EXPECT_FALSE(IsBetter(ScoreField::Exact, 6));
  EXPECT_FALSE(IsBetter(ScoreField::Speed, 6));
  // ...and OK on the score screen restores them.
  MergeBest();
  EXPECT_EQ(StageTable[6].Exact, 9999);
  EXPECT_EQ(StageTable[6].Speed, 300);
}

// One empty list is enough to discard a run, as there would be nothing to average. Neither table
// changes, not even by a merge of the better values.
TEST_F(StageScores, RunWithEmptyListsLeavesTheTableUnchanged) {
  StageTable[7] = StageRecord{9100, 350, 42};
  BestTable[7] = StageRecord{9200, 340, 40};
  struct Case {
    std::vector<uint16_t> speeds;
    int completions;
  } cases[] = {{{}, 0}, {{}, 5}, {{300}, 0}};
  for (const auto& c : cases) {
    SetRun(c.speeds, c.completions, 0);
    // Set beforehand to show that a discarded run clears the flag, rather than leaving the one
    // from the run before.
    NewRecord = true;
    StageResult(7, kToday);
    EXPECT_EQ(StageTable[7], (StageRecord{9100, 350, 42}));
    EXPECT_EQ(BestTable[7], (StageRecord{9200, 340, 40}));
    EXPECT_EQ(FirstPracticeDate[7], 0);
    EXPECT_EQ(GrowthHistory[7][0][59], 0);
    EXPECT_EQ(GrowthHistory[7][1][59], 0);
    EXPECT_FALSE(NewRecord);
    EXPECT_EQ(FinishedStage, 7);
  }
}

}  // namespace
}  // namespace quill
