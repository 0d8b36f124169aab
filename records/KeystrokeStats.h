// What every judged keystroke leaves in the records, and the accuracy and speed
// derived from them per unit and per finger.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "records/KeystrokeRecords.h"
#include "typing/Text.h"

namespace quill {

// Whether the current keystroke counts, and where.
struct StrokeContext {
  int32_t LessonKind = -200;  // -200 regular, -10/-9 training, 0 and above special lessons
  bool FreeMode = false;      // screen mode 3: nothing is written
  bool RepeatFlag = false;    // the problem repeats typed text: no run tally
};

struct DerivedStats {
  int32_t Accuracy = 0;  // hundredths of a percent, 0..9999
  int32_t Speed = 9999;  // ms per keystroke; 9999 without a sample
};

// Miss streak, pending finger misses: the state between keystrokes.
struct StrokeState {
  int32_t MissStreak = 0;           // misses on the unit being typed, 0..4
  int32_t PendingFingerMisses = 0;  // charged to the finger of the next key hit
};

extern std::array<DerivedStats, kUnitCount> UnitStats;
extern std::array<DerivedStats, kFingerCount> FingerStats;
extern StrokeState Strokes;

// A stage or lesson is entered: the run's lists and per-unit counts start empty.
void ClearRunTally();
// A problem starts: streak and pending misses 0, checkpoint, fresh statistics.
void BeginProblem();
// A problem ends; without `keep` its list entries are rolled back to the checkpoint.
void EndProblem(bool keep);

struct Completion {
  int32_t Sample = 1;  // the clamped sample, 1..9999
  int32_t Streak = 0;  // misses on the unit before it was completed
};
// One completed unit (47 is stored as 38).
Completion RecordUnitCompleted(int unit, uint32_t sampleMs, const StrokeContext& context);
// One wrong key while `unit` was typed. True when the miss gauges count it (the
// fifth and later misses on one unit, and misses in free mode, leave no trace).
bool RecordMiss(int unit, int wrongKeyIndex, const StrokeContext& context);
// Once per committed keystroke with the glyphs it drew; an empty text and "　"
// (synthetic commits, the space bar) record nothing.
void RecordFingerStroke(TextView keys, uint32_t intervalMs, const StrokeContext& context);
// Fills UnitStats and FingerStats from the lifetime records.
void ComputeStatistics();

// Colour classes, 0 best .. 4 worst.
int AccuracyGrade(int32_t accuracy);
int SpeedGrade(int32_t ms);
int WorkGrade(int32_t hhmm);
// Short labels in the number font's alphabet ("98.7", "`34", "1`2").
std::string AccuracyShort(int32_t accuracy);
std::string SpeedShort(int32_t ms);

}  // namespace quill
