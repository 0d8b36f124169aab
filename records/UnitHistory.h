// What the history window reads from one unit's records and builds from them:
// the outcomes and speed samples oldest first, the wrong keys pressed most
// often, the four-digit read-outs, the graph's scale, stepping through the
// units, and the training lesson's list of characters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lessons/LessonState.h"
#include "records/KeystrokeRecords.h"
#include "typing/Text.h"

namespace quill {

inline constexpr int kMissRankingEntries = 9;

struct MissRankEntry {
  int Key = 0;    // key index
  int Count = 0;  // 0 for an empty entry
  friend bool operator==(const MissRankEntry&, const MissRankEntry&) = default;
};
using MissRanking = std::array<MissRankEntry, kMissRankingEntries>;

// The non-empty outcome bytes (1 completed, 2 + key index a miss), oldest first.
std::vector<uint8_t> OutcomesOldestFirst(const UnitRecord& record);
// The non-empty speed samples, oldest first.
std::vector<uint16_t> SpeedsOldestFirst(const UnitRecord& record);
// The wrong keys by how often they were pressed, most first; ties by key index.
MissRanking RankMisses(const std::vector<uint8_t>& outcomes);

// One step (+1, -1) or five (+5, -5) through the units. The lower yen key, the
// space bar, Shift with 0 and Enter are stepped over.
int StepUnit(int unit, int delta);

// The row of the speed graph for ms per keystroke: 1 ms at the top (407),
// 1.2 s and slower on the bottom line (503).
int SpeedGraphY(int ms);

// The four-digit read-outs in the number font's alphabet: "98.76" and "0`987".
std::string AccuracyFourDigits(int32_t accuracy);
std::string SpeedFourDigits(int32_t ms);

// The training lesson for the unit: its text, the separator and the characters
// its wrong keys suggest. `preferredForm` is the unit's romaji form as the player
// types it (letters as full-width glyphs).
TrainingSource BuildTraining(int unit, const MissRanking& ranking, const Text& preferredForm);

}  // namespace quill
