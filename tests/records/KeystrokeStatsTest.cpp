/*
 * Checks how misses, finger strokes and completed units reach the rings of each unit and finger,
 * the tally of the run and the figures computed from them. Most tests follow the order of real
 * typing: RecordMiss, then RecordFingerStroke, then RecordUnitCompleted, and then read the global
 * tables. A miss enters the unit's ring at once, but for the fingers it waits until the next
 * stroke that has a finger. Accuracy and speed change only when ComputeStatistics is called. The
 * last test uses no tables and checks grades and short texts at their limits.
 */
#include <gtest/gtest.h>

#include "records/KeystrokeStats.h"
#include "typing/Alphabet.h"

namespace quill {

using unit::kSpaceBar;
using unit::kYen;
using unit::kYenLower;
namespace {

class StatsTest : public ::testing::Test {
 protected:
  // The tables are globals and outlive a test, so each one starts from empty tables and an open
  // problem.
  void SetUp() override {
    UnitRecords = UnitRecordTable{};
    FingerRecords = FingerRecordTable{};
    ClearRunTally();
    BeginProblem();
  }
  // The glyph has to be in CharacterList, because a failed find gives no usable index.
  static int KeyIndex(char16_t glyph) { return static_cast<int>(CharacterList().find(glyph)); }
  StrokeContext regular;
};

TEST_F(StatsTest, FiveWrongKeysRecordFourMissesChargedToTheNextFinger) {
  const int ka = 72 + 5;  // any kana unit
  int counted = 0;
  // RecordMiss returns a bool that adds 1 when true. The sum of 4 shows that one of the five wrong
  // keys in a row is not counted.
  for (int i = 0; i < 5; ++i) counted += RecordMiss(ka, KeyIndex(u'Ｊ'), regular);
  EXPECT_EQ(counted, 4);
  RecordFingerStroke(u"Ａ", 300, regular);
  const Completion c = RecordUnitCompleted(ka, 420, regular);
  EXPECT_EQ(c.Streak, 4);
  EXPECT_EQ(c.Sample, 420);
  // A cleared ring has position 0, and the position steps on before a value is stored, so the
  // first value lands in slot 1.
  const UnitRecord& r = UnitRecords[ka];
  // Slots 1..4 hold the misses (2 + key index of Ｊ), slot 5 the completion.
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(r.Outcomes[s], 2 + KeyIndex(u'Ｊ'));
  EXPECT_EQ(r.Outcomes[5], 1);
  // The finger of Ａ typed none of the wrong keys, yet it gets all four misses (2) before its own
  // hit (1).
  const FingerRecord& f = FingerRecords[FingerOfKey(KeyIndex(u'Ａ'))];
  EXPECT_EQ(
      (std::vector<int>{f.Outcomes[1], f.Outcomes[2], f.Outcomes[3], f.Outcomes[4], f.Outcomes[5]}),
      (std::vector<int>{2, 2, 2, 2, 1}));
  EXPECT_EQ(f.Intervals[1], 300);
  EXPECT_EQ(Tally.UnitMisses[ka], 4);
  EXPECT_EQ(Tally.UnitCompletions[ka], 1);
  // This is the index of the last entry, not a count: four misses and one completion fill entries
  // 0 to 4.
  EXPECT_EQ(Tally.OutcomeLast, 4);
}

TEST_F(StatsTest, LowerYenGoesToTheUpperYen) {
  RecordMiss(kYenLower, KeyIndex(u'Ａ'), regular);
  RecordUnitCompleted(kYenLower, 100, regular);
  EXPECT_EQ(UnitRecords[kYen].Outcomes[1], 2 + KeyIndex(u'Ａ'));
  EXPECT_EQ(UnitRecords[kYen].Outcomes[2], 1);
  // Position 0 shows that nothing was written under the lower yen itself.
  EXPECT_EQ(UnitRecords[kYenLower].OutcomePos, 0);
  // A miss whose wrong key was the lower yen keeps that key in the record.
  RecordMiss(72, kYenLower, regular);
  EXPECT_EQ(UnitRecords[72].Outcomes[1], 2 + kYenLower);
}

TEST_F(StatsTest, DerivedAccuracyAndSpeed) {
  ComputeStatistics();
  EXPECT_EQ(UnitStats[80].Accuracy, 0);
  EXPECT_EQ(UnitStats[80].Speed, 9999);
  // Of the last 64 values, i = 192 to 255, 22 are 250, 21 are 251 and 21 are 252. Their average is
  // 250 + 63/64, which is cut to 250.
  for (int i = 0; i < 256; ++i) RecordUnitCompleted(80, 250 + i % 3, regular);
  ComputeStatistics();
  // All outcomes are hits, but the accuracy stops at 9999 instead of reaching 10000.
  EXPECT_EQ(UnitStats[80].Accuracy, 9999);
  EXPECT_EQ(UnitStats[80].Speed, 250);  // the last 64 of 250, 251, 252 average down
  // Three misses and one completion: 25 %.
  for (int i = 0; i < 3; ++i) {
    // Makes each miss the first of its streak, so the limit on misses in a row plays no part here.
    Strokes.MissStreak = 0;
    RecordMiss(90, 0, regular);
  }
  RecordUnitCompleted(90, 0, regular);  // 0 ms is stored as 1
  ComputeStatistics();
  EXPECT_EQ(UnitStats[90].Accuracy, 2500);
  EXPECT_EQ(UnitStats[90].Speed, 1);
}

TEST_F(StatsTest, WhoWritesWhat) {
  struct Case {
    const char* label;
    StrokeContext context;
    // Expected of the finger records as well.
    bool unitRecords;
    bool runTally;
  } cases[] = {
      {"regular", {-200, false, false}, true, true},
      {"repeat", {-200, false, true}, true, false},
      {"training", {-10, false, false}, true, false},
      {"training from weak", {-9, false, false}, true, false},
      {"special lesson", {30, false, false}, false, false},
      {"free mode", {-200, true, false}, false, false},
  };
  for (const Case& c : cases) {
    // All cases write to the same unit, so each needs tables as clean as those of a separate test.
    SetUp();
    const bool gauges = RecordMiss(100, 3, c.context);
    RecordFingerStroke(u"Ｋ", 200, c.context);
    RecordUnitCompleted(100, 333, c.context);
    EXPECT_EQ(UnitRecords[100].OutcomePos != 0, c.unitRecords) << c.label;
    EXPECT_EQ(FingerRecords[FingerOfKey(KeyIndex(u'Ｋ'))].IntervalPos != 0, c.unitRecords)
        << c.label;
    EXPECT_EQ(Tally.OutcomeLast >= 0, c.runTally) << c.label;
    EXPECT_EQ(Tally.UnitCompletions[100] != 0, c.runTally) << c.label;
    // The result of RecordMiss does not follow the other two columns: a special lesson writes no
    // records and still returns true.
    EXPECT_EQ(gauges, !c.context.FreeMode) << c.label;
  }
}

TEST_F(StatsTest, SpaceBarRecordsItsUnitButNoFinger) {
  RecordMiss(kSpaceBar, 5, regular);
  RecordFingerStroke(u"　", 150, regular);
  RecordUnitCompleted(kSpaceBar, 150, regular);
  // Slot 1 took the miss, so the completion is in slot 2.
  EXPECT_EQ(UnitRecords[kSpaceBar].Outcomes[2], 1);
  for (const FingerRecord& f : FingerRecords) EXPECT_EQ(f.OutcomePos, 0);
  // The pending miss goes to the finger of the next key hit.
  RecordFingerStroke(u"Ｊ", 150, regular);
  const FingerRecord& j = FingerRecords[FingerOfKey(KeyIndex(u'Ｊ'))];
  EXPECT_EQ(j.Outcomes[1], 2);
  EXPECT_EQ(j.Outcomes[2], 1);
}

TEST_F(StatsTest, AbandonedProblemLeavesCountsButNotLists) {
  RecordUnitCompleted(75, 300, regular);
  EndProblem(true);
  BeginProblem();
  RecordMiss(76, 1, regular);
  RecordUnitCompleted(76, 300, regular);
  EndProblem(false);
  // EndProblem(false) takes the entries of the second problem back out of the lists. Entry 0 is
  // the one that unit 75 left in the first problem.
  EXPECT_EQ(Tally.OutcomeLast, 0);
  EXPECT_EQ(Tally.SpeedLast, 0);
  EXPECT_EQ(Tally.UnitMisses[76], 1);
  EXPECT_EQ(Tally.UnitCompletions[76], 1);
}

TEST_F(StatsTest, RingsWrapAfterTheirLastSlot) {
  for (int i = 0; i < 64; ++i) RecordUnitCompleted(81, 100 + i, regular);
  // Storing starts at slot 1, so the 63rd value fills slot 63 and the 64th, 100 + 63 = 163, wraps
  // to slot 0.
  EXPECT_EQ(UnitRecords[81].SpeedPos, 0);
  EXPECT_EQ(UnitRecords[81].Speeds[0], 163);
  EXPECT_EQ(UnitRecords[81].Speeds[1], 100);
  RecordUnitCompleted(81, 99999, regular);
  // The next value replaces the oldest one, 100 in slot 1, and is limited to 9999.
  EXPECT_EQ(UnitRecords[81].Speeds[1], 9999);
}

TEST(StatsLabels, GradesAndShortTexts) {
  struct Grade {
    int value, accuracy, speed, work;
  } grades[] = {{0, 4, 0, 4},    {1, 4, 0, 3},    {99, 4, 0, 3},   {100, 4, 0, 2},  {399, 4, 0, 2},
                {400, 4, 1, 2},  {999, 4, 3, 2},  {1000, 4, 4, 1}, {5999, 4, 4, 1}, {6000, 3, 4, 0},
                {7999, 3, 4, 0}, {8000, 2, 4, 0}, {9000, 1, 4, 0}, {9499, 1, 4, 0}, {9500, 0, 4, 0},
                {9999, 0, 4, 0}, {10000, 4, 4, 0}};
  // The values sit on both sides of each limit. 10000 lies past the accuracy range and falls back
  // to grade 4, while speed and work keep the grade of 9999.
  for (const Grade& g : grades) {
    EXPECT_EQ(AccuracyGrade(g.value), g.accuracy) << g.value;
    EXPECT_EQ(SpeedGrade(g.value), g.speed) << g.value;
    EXPECT_EQ(WorkGrade(g.value), g.work) << g.value;
  }
  // Digits are cut and not rounded: 98.76 becomes 98.7. In the speeds the ` stands where the
  // decimal point of the seconds would be, so 1234 ms gives 1`2 and 345 ms gives `34.
  EXPECT_EQ(AccuracyShort(9876), "98.7");
  EXPECT_EQ(AccuracyShort(5), "00.0");
  EXPECT_EQ(AccuracyShort(9999), "99.9");
  EXPECT_EQ(SpeedShort(345), "`34");
  EXPECT_EQ(SpeedShort(5), "`00");
  EXPECT_EQ(SpeedShort(1234), "1`2");
  EXPECT_EQ(SpeedShort(9999), "9`9");
}

}  // namespace
}  // namespace quill
