// Stage scores (EXACT, SPEED, WORK per stage and their total) and the growth
// history the score screen draws. Program-wide tables; the record files and
// the ranking text store them.
#pragma once

#include <array>
#include <cstdint>

#include "lessons/StageCatalogue.h"  // kStageCount: the regular stages 0..14
#include "platform/Platform.h"

namespace quill {

constexpr int kStageSlots = 16;  // the stages plus the total
constexpr int kTotalSlot = 15;

// The score of one stage.
// EXACT: hundredths of a percent (total: thousandths); higher is better.
// SPEED: ms per keystroke (total: tenths of a ms); lower is better.
// WORK: hours * 100 + minutes.
struct StageRecord {
  int32_t Exact = 0;
  int32_t Speed = 9999;
  int32_t Work = 0;
  bool operator==(const StageRecord&) const = default;
};

using StageRecordTable = std::array<StageRecord, kStageSlots>;

enum class ScoreField : int { Exact = 0, Speed = 1 };

// Growth history: per stage slot and kind (0 EXACT, 1 SPEED) three lists of 20,
// every entry holding value + 1 so that 0 means empty.
constexpr int kGrowthEntries = 60;
constexpr int kFirstRecordsBegin = 0;  // appended once, frozen when full
constexpr int kLastRecordsBegin = 20;  // sliding, newest in entry 39
constexpr int kLastResultsBegin = 40;  // sliding, newest in entry 59
constexpr int kGrowthListLength = 20;
using GrowthList = std::array<int32_t, kGrowthEntries>;
using GrowthTable = std::array<std::array<GrowthList, 2>, kStageSlots>;

// The newest run's values right after a stage ends, otherwise the best ones.
extern StageRecordTable StageTable;
// The best values before the newest run; WORK as loaded at start.
extern StageRecordTable BestTable;
// year * 10000 + month * 100 + day of the first finished run; 0 never.
extern std::array<int32_t, kStageSlots> FirstPracticeDate;
extern GrowthTable GrowthHistory;
// This run beat the best EXACT or SPEED (read by the score screen).
extern bool NewRecord;
// The stage whose run just ended, -1 when the screens were not reached that way.
extern int32_t FinishedStage;

// Computes the result of the ended regular run of stage s from the run tally:
// clears the new-record flag, sets the finished-stage number, then updates the
// tables, the first practice date and the growth history. A run whose outcome
// or speed list is empty (every problem was a repeat) leaves all of them as
// they are. The weak-point screen's revenge list is rebuilt by its owner.
void StageResult(int stage, const LocalDateTime& today);

// One minute of typing on stage s; WORK stops at 999959.
void AddWorkMinute(int stage);

// Replaces out-of-range stage values by the cleared ones and recomputes the total.
void ComputeTotals();

// Stages 0..14: the better EXACT and SPEED of the two tables go into StageTable.
void MergeBest();

// Stages (0, 9999, 0), total (0, 99999, 0).
void ClearStageTable();

// Whether the stage's current value beats the best before the run.
bool IsBetter(ScoreField field, int stage);

// Adds two times written hours * 100 + minutes.
int32_t TimeAdd(int32_t a, int32_t b);

// Pushes one result of kind 0 (EXACT) or 1 (SPEED) into a stage's history.
void PushGrowth(int stage, int kind, int32_t value);

// Resets every table above to its start-of-program state (empty history, cleared scores).
void ResetStageScores();

}  // namespace quill
