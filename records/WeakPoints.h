// What the weak-point screen ranks: the six units of the last stage run that
// gave the most trouble, and the lifetime rankings of every unit group from
// weakest to strongest, cut into eight windows of twelve.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "lessons/LessonState.h"
#include "records/KeystrokeRecords.h"
#include "records/KeystrokeStats.h"

namespace quill {

// Run accuracy of a unit that was neither completed nor missed in the run.
inline constexpr int32_t kUntypedRunAccuracy = 10001;

// The units that never take part in a ranking: the lower yen key (its records
// go to the upper one), the space bar, Shift with 0 and Enter.
bool OutOfRankings(int unit);

// At most six entries: the units of the run with a miss, worst accuracy first,
// then the slowest of the others until there are six.
std::vector<RevengeEntry> BuildRevengeList(const RunTally& tally);
// The same into the lesson state, with the unit texts the revenge lesson types.
void BuildRevengeList(const RunTally& tally, LessonState& lessons);

// The rank groups: letters, basic kana, compound kana (those of the limit
// level's list), digits and symbols.
inline constexpr int kRankGroupLetters = 0;
inline constexpr int kRankGroupKana = 1;
inline constexpr int kRankGroupCompound = 2;
inline constexpr int kRankGroupSymbols = 3;
// The group's units in unit order.
std::vector<int> RankGroupUnits(int group, int limitLevel);
// How far a window moves per rank level.
int RankWindowStep(int group, int limitLevel);

// For every side (0 accuracy, worst first; 1 speed, slowest first) and group:
// windows 0..6 start at step × level, window 7 holds the twelve strongest.
void BuildRankTable(int limitLevel, const std::array<DerivedStats, kUnitCount>& stats,
                    RankTable& table);

}  // namespace quill
