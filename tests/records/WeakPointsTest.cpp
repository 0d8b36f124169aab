/*
 * Checks two ways of finding the units a typist is weakest at. BuildRevengeList turns the tally of
 * one run into at most six entries, and BuildRankTable orders the units of each group from weakest
 * to strongest and cuts them into windows of twelve, one per level. The run lists are fed from
 * short rows through TallyOf. The rank tables start from statistics whose order is known
 * beforehand, so a letter or kana window can be written down as a plain Range.
 */
#include "records/WeakPoints.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "typing/Alphabet.h"

namespace quill {
namespace {

// A run tally from per-unit (completions, misses, samples, total ms).
struct UnitRun {
  int Unit, Completions, Misses, Samples, TotalMs;
};
RunTally TallyOf(const std::vector<UnitRun>& runs) {
  // Units that no row names stay at zero, and the list leaves them out as not typed.
  RunTally t{};
  for (const UnitRun& r : runs) {
    const auto u = static_cast<size_t>(r.Unit);
    t.UnitCompletions[u] = r.Completions;
    t.UnitMisses[u] = r.Misses;
    t.UnitSampleCount[u] = r.Samples;
    t.UnitSampleTotal[u] = r.TotalMs;
  }
  return t;
}

TEST(RevengeList, WithoutMissesTheSixSlowestUnitsOfTheRun) {
  // Eight letters typed without a miss at 100..800 ms, the space bar slowest of all.
  std::vector<UnitRun> runs;
  // Unit 7 gets 4 * 800 ms over 4 samples, hence the entry -800. Averages are stored negated,
  // which tells them apart from accuracies, which are zero or more.
  for (int u = 0; u < 8; ++u) runs.push_back({u, 4, 0, 4, 4 * 100 * (u + 1)});
  runs.push_back({unit::kSpaceBar, 20, 0, 20, 20 * 5000});
  const std::vector<RevengeEntry> list = BuildRevengeList(TallyOf(runs));
  EXPECT_EQ(list, (std::vector<RevengeEntry>{
                      {7, -800}, {6, -700}, {5, -600}, {4, -500}, {3, -400}, {2, -300}}));
}

TEST(RevengeList, UnitsWithMissesComeFirstWorstAccuracyFirst) {
  // Accuracy is in hundredths of a percent: 3 completions and 1 miss give 7500.
  std::vector<UnitRun> runs = {
      {10, 3, 1, 3, 300},             // 75.00 %
      {11, 1, 3, 1, 5000},            // 25.00 %, and the slowest: not listed twice
      {unit::kYenLower, 0, 5, 0, 0},  // never ranked
  };
  // Unit 79 averages (79 - 60) * 10 = 190 ms. Two units with misses leave four of the six places
  // for the slowest units without one.
  for (int u = 72; u < 80; ++u) runs.push_back({u, 2, 0, 2, 2 * (u - 60) * 10});
  const std::vector<RevengeEntry> list = BuildRevengeList(TallyOf(runs));
  EXPECT_EQ(list, (std::vector<RevengeEntry>{
                      {11, 2500}, {10, 7500}, {79, -190}, {78, -180}, {77, -170}, {76, -160}}));

  // The second overload stores the same entries in the lesson state, with their kana texts in a
  // parallel list.
  LessonState lessons;
  BuildRevengeList(TallyOf(runs), lessons);
  EXPECT_EQ(lessons.Revenge, list);
  ASSERT_EQ(lessons.RevengeTexts.size(), 6u);
  EXPECT_EQ(lessons.RevengeTexts[0], KanaOfUnit(11));
  EXPECT_EQ(lessons.RevengeTexts[2], KanaOfUnit(79));
}

TEST(RevengeList, AShortRunGivesAShortList) {
  EXPECT_TRUE(BuildRevengeList(TallyOf({})).empty());
  // Unit 1 was never completed, so its accuracy is 0 and its lack of samples does not matter.
  const std::vector<RevengeEntry> list =
      BuildRevengeList(TallyOf({{0, 1, 0, 1, 250}, {1, 0, 2, 0, 0}}));
  EXPECT_EQ(list, (std::vector<RevengeEntry>{{1, 0}, {0, -250}}));
}

// Statistics in which a higher unit number is better on both measures.
std::array<DerivedStats, kUnitCount> Graded() {
  std::array<DerivedStats, kUnitCount> s{};
  // Unit 10 gets 300 and 9699; weakest first is therefore plain unit order on both sides.
  for (int u = 0; u < kUnitCount; ++u) s[u] = DerivedStats{u * 30, 9999 - u * 30};
  return s;
}

std::vector<int> Window(const RankTable& t, int level, int side, int group) {
  const auto& w = t.Units[level][side][group];
  return std::vector<int>(w.begin(), w.end());
}

std::vector<int> Range(int from, int step, int count) {
  std::vector<int> v;
  for (int i = 0; i < count; ++i) v.push_back(from + i * step);
  return v;
}

TEST(RankTable, WindowsMoveByTheGroupStepAndTheLastHoldsTheStrongest) {
  RankTable t;
  BuildRankTable(1, Graded(), t);
  struct Case {
    int level, side, group;
    std::vector<int> units;
  } cases[] = {
      {0, 0, kRankGroupLetters, Range(0, 1, 12)},    {1, 0, kRankGroupLetters, Range(2, 1, 12)},
      {6, 1, kRankGroupLetters, Range(12, 1, 12)},   {7, 0, kRankGroupLetters, Range(14, 1, 12)},
      {3, 0, kRankGroupKana, Range(72 + 27, 1, 12)}, {7, 1, kRankGroupKana, Range(132, 1, 12)},
  };
  // Letters move by 2 per level, so level 7 starts at 14 and ends exactly at letter 25. Kana move
  // by 9, but level 7 is pulled back from 72 + 63 to 132 so that it ends at the last kana, 143.
  for (const Case& c : cases)
    EXPECT_EQ(Window(t, c.level, c.side, c.group), c.units)
        << c.level << " " << c.side << " " << c.group;

  // Digits and symbols skip the lower yen key, the space bar, Shift+0 and Enter.
  const std::vector<int> symbols = Window(t, 7, 0, kRankGroupSymbols);
  // 71 has better values than 70 but is one of the skipped units.
  EXPECT_EQ(symbols.back(), 70);
  for (int u : {47, 48, 58, 71})
    for (int level = 0; level < kRankLevels; ++level) {
      const std::vector<int> w = Window(t, level, 0, kRankGroupSymbols);
      EXPECT_EQ(std::count(w.begin(), w.end(), u), 0) << u;
    }
}

TEST(RankTable, TheSpeedSideRanksTheSlowestFirst) {
  // Here a higher unit is slower but more accurate: the two sides run opposite ways.
  std::array<DerivedStats, kUnitCount> s{};
  for (int u = 0; u < kUnitCount; ++u) s[u] = DerivedStats{u, 100 + u};
  RankTable t;
  BuildRankTable(1, s, t);
  EXPECT_EQ(Window(t, 0, 0, kRankGroupLetters), Range(0, 1, 12));
  EXPECT_EQ(Window(t, 0, 1, kRankGroupLetters), Range(25, -1, 12));
}

TEST(RankTable, CompoundKanaFollowTheLimitLevel) {
  for (int level = 0; level < kLimitLevelCount; ++level) {
    SCOPED_TRACE(level);
    const std::vector<int> units = RankGroupUnits(kRankGroupCompound, level);
    EXPECT_EQ(units.size(), (std::vector<size_t>{36, 59, 75, 119})[level]);
    // Seven steps need not reach the end of the list: with 36 units and step 3 they lead to index
    // 21, while the last window starts at 24.
    EXPECT_EQ(RankWindowStep(kRankGroupCompound, level), (std::vector<int>{3, 7, 10, 12})[level]);
    RankTable t;
    BuildRankTable(level, Graded(), t);
    for (int rank = 0; rank < kRankLevels; ++rank)
      for (int u : Window(t, rank, 0, kRankGroupCompound))
        EXPECT_TRUE(IsInLimitList(level, u)) << u;
    // The last window of the list, whatever its length.
    EXPECT_EQ(Window(t, 7, 0, kRankGroupCompound), std::vector<int>(units.end() - 12, units.end()));
    EXPECT_EQ(Window(t, 1, 0, kRankGroupCompound)[0],
              units[static_cast<size_t>(RankWindowStep(kRankGroupCompound, level))]);
  }
}

}  // namespace
}  // namespace quill
