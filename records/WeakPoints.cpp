/*
 * Ranks units by weakness in two ways. BuildRevengeList works on the tally of one run: it first
 * takes units with misses, then fills the free places with the slowest others. BuildRankTable
 * works on derived statistics: for each measure and group it sorts the units that RankGroupUnits
 * returns and cuts the list into overlapping windows, spaced by RankWindowStep. Both leave the
 * sorting to Sorted.
 */
#include "records/WeakPoints.h"

#include <algorithm>

#include "typing/Alphabet.h"

namespace quill {

namespace {

constexpr int kLetterUnits = 26;
constexpr int kBasicKanaEnd = kFirstSmallKanaUnit;  // 72..143

// A unit with the figure it is sorted by. BuildRevengeList fills Value with accuracy for its first
// sort and with average speed for its second.
struct Ranked {
  int Unit;
  int64_t Value;
};

// The units of `all` by value; ties keep unit order so that runs repeat.
std::vector<Ranked> Sorted(std::vector<Ranked> all, bool ascending) {
  std::stable_sort(all.begin(), all.end(), [ascending](const Ranked& a, const Ranked& b) {
    return ascending ? a.Value < b.Value : a.Value > b.Value;
  });
  return all;
}

std::vector<Ranked> RankableUnits() {
  std::vector<Ranked> v;
  for (int u = 0; u < kUnitCount; ++u)
    if (!OutOfRankings(u)) v.push_back(Ranked{u, 0});
  return v;
}

}  // namespace

bool OutOfRankings(int u) {
  return u == unit::kYenLower || u == unit::kSpaceBar || u == unit::kShiftZero || u == unit::kEnter;
}

std::vector<RevengeEntry> BuildRevengeList(const RunTally& tally) {
  std::vector<RevengeEntry> list;
  std::vector<Ranked> units = RankableUnits();
  for (Ranked& r : units) {
    const int64_t done = tally.UnitCompletions[static_cast<size_t>(r.Unit)];
    const int64_t missed = tally.UnitMisses[static_cast<size_t>(r.Unit)];
    // 9 completions and 1 miss give 9000. An untyped unit gets 10001, so it sorts behind faultless
    // ones at 10000 and fails the test below 10000, and the division never sees a zero sum.
    r.Value = done + missed == 0 ? kUntypedRunAccuracy : done * 10000 / (done + missed);
  }
  units = Sorted(std::move(units), true);
  for (size_t i = 0; i < units.size() && i < kRevengeEntries; ++i)
    if (units[i].Value < 10000)
      list.push_back(RevengeEntry{units[i].Unit, static_cast<int32_t>(units[i].Value)});
  if (list.size() >= kRevengeEntries) return list;

  auto listed = [&](int u) {
    return std::any_of(list.begin(), list.end(),
                       [u](const RevengeEntry& e) { return e.Unit == u; });
  };
  // units is still in accuracy order here, so equal speeds keep that order, not plain unit order.
  for (Ranked& r : units) {
    const int32_t count = tally.UnitSampleCount[static_cast<size_t>(r.Unit)];
    // Units already listed or without samples get 0, which sorts them last and keeps them from
    // being added below. The test of count also guards the division.
    r.Value = !listed(r.Unit) && count > 0
                  ? tally.UnitSampleTotal[static_cast<size_t>(r.Unit)] / count
                  : 0;
  }
  units = Sorted(std::move(units), false);
  for (size_t i = 0; i < units.size() && i < kRevengeEntries; ++i) {
    if (list.size() >= kRevengeEntries) break;
    // Speeds are stored negated to tell them from accuracies in the same list: -850 is an average
    // of 850, while 9000 is an accuracy.
    if (units[i].Value >= 1)
      list.push_back(RevengeEntry{units[i].Unit, -static_cast<int32_t>(units[i].Value)});
  }
  return list;
}

void BuildRevengeList(const RunTally& tally, LessonState& lessons) {
  lessons.Revenge = BuildRevengeList(tally);
  lessons.RevengeTexts.clear();
  // RevengeTexts runs parallel to Revenge, one text per entry in the same order, so the two must
  // be rebuilt together.
  for (const RevengeEntry& e : lessons.Revenge) lessons.RevengeTexts.push_back(KanaOfUnit(e.Unit));
}

std::vector<int> RankGroupUnits(int group, int limitLevel) {
  std::vector<int> units;
  auto add = [&](int from, int to) {
    for (int u = from; u < to; ++u)
      if (!OutOfRankings(u)) units.push_back(u);
  };
  switch (group) {
    case kRankGroupLetters:
      add(0, kLetterUnits);
      break;
    case kRankGroupKana:
      add(kFirstKanaUnit, kBasicKanaEnd);
      break;
    case kRankGroupCompound:
      // Only this group depends on limitLevel; the other groups ignore it.
      for (int u = kFirstPairUnit; u < kUnitCount; ++u)
        if (IsInLimitList(limitLevel, u)) units.push_back(u);
      break;
    case kRankGroupSymbols:
      add(unit::kFirstDigit, kKeyCount);
      break;
    default:
      break;
  }
  return units;
}

int RankWindowStep(int group, int limitLevel) {
  switch (group) {
    case kRankGroupLetters:
      return 2;
    case kRankGroupKana:
      return 9;
    case kRankGroupCompound:
      return LimitWindowStep(limitLevel);
    default:
      // Used for the symbols group and also for an unknown group, whose unit list is empty.
      return 4;
  }
}

void BuildRankTable(int limitLevel, const std::array<DerivedStats, kUnitCount>& stats,
                    RankTable& table) {
  for (int side = 0; side < kRankMeasures; ++side) {
    for (int group = 0; group < kRankCategories; ++group) {
      std::vector<Ranked> units;
      for (int u : RankGroupUnits(group, limitLevel)) {
        const DerivedStats& s = stats[static_cast<size_t>(u)];
        units.push_back(Ranked{u, side == 0 ? s.Accuracy : s.Speed});
      }
      // Low accuracy is weak but a low time is strong, so the sort direction flips and both sides
      // start with the weakest unit.
      units = Sorted(std::move(units), side == 0);
      const int n = static_cast<int>(units.size());
      const int step = RankWindowStep(group, limitLevel);
      for (int level = 0; level < kRankLevels; ++level) {
        // The last window is counted from the end. With 26 letters and a step of 2, level 6 covers
        // positions 12..23 and level 7 covers 14..25.
        const int first = level == kRankLevels - 1 ? n - kRankUnits : step * level;
        for (int j = 0; j < kRankUnits; ++j) {
          // Every window lies inside the list; the clamp only guards the table.
          const int at = std::clamp(first + j, 0, std::max(n - 1, 0));
          // For an empty group n is 0 and unit 0 is written without indexing the list.
          table.Units[level][side][group][j] =
              static_cast<int16_t>(n == 0 ? 0 : units[static_cast<size_t>(at)].Unit);
        }
      }
    }
  }
}

}  // namespace quill
