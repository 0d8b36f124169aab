// The lifetime keystroke records per character unit and per finger, and the
// tallies of the current stage run. Plain program-wide tables of fixed
// capacity: the record files store the unit and finger tables as they are, and
// the stage result reads the run tally.
#pragma once

#include <array>
#include <cstdint>

#include "lessons/TDataU.h"   // kFingerCount: 0 left little .. 3 left index, 4 right index ..
#include "typing/Alphabet.h"  // kUnitCount: the whole character alphabet

namespace quill {

constexpr int kUnitOutcomeSlots = 256;
constexpr int kUnitSpeedSlots = 64;
constexpr int kFingerIntervalSlots = 64;
constexpr int kFingerOutcomeSlots = 128;

// Unit outcome byte values: 0 empty, 1 completed, 2 + key index for a miss.
constexpr int kUnitOutcomeMax = 73;
// Finger outcome byte values: 0 empty, 1 completed unit, 2 miss.
constexpr int kFingerOutcomeMax = 2;
// Speed and interval entries: 0 empty, else milliseconds 1..9999.
constexpr int kSampleMax = 9999;

// Rings advance their position before storing, so a cleared record (all zero,
// position 0) fills slot 1 first and slot 0 last.
struct UnitRecord {
  std::array<uint8_t, kUnitOutcomeSlots> Outcomes{};
  int32_t OutcomePos = 0;  // slot last written, 0..255
  std::array<uint16_t, kUnitSpeedSlots> Speeds{};
  int32_t SpeedPos = 0;  // slot last written, 0..63
};

struct FingerRecord {
  std::array<int32_t, kFingerIntervalSlots> Intervals{};  // ms between two completed units
  int32_t IntervalPos = 0;                                // 0..63
  std::array<uint8_t, kFingerOutcomeSlots> Outcomes{};
  int32_t OutcomePos = 0;  // 0..127
};

constexpr int kRunOutcomeCapacity = 66561;
constexpr int kRunSpeedCapacity = 13313;

// The current stage run; cleared when a stage starts. Not saved.
struct RunTally {
  std::array<uint8_t, kRunOutcomeCapacity> OutcomeList{};  // 0 completed unit, 1 miss
  int32_t OutcomeLast = -1;                                // last index written, -1 empty
  std::array<uint16_t, kRunSpeedCapacity> SpeedList{};     // the same samples as the unit rings
  int32_t SpeedLast = -1;
  std::array<int32_t, kUnitCount> UnitCompletions{};
  std::array<int32_t, kUnitCount> UnitMisses{};
  std::array<int32_t, kUnitCount> UnitSampleCount{};
  std::array<int32_t, kUnitCount> UnitSampleTotal{};  // milliseconds
  // The two last-index counters as they were when the current problem started.
  int32_t CheckpointOutcomeLast = -1;
  int32_t CheckpointSpeedLast = -1;
};

using UnitRecordTable = std::array<UnitRecord, kUnitCount>;
using FingerRecordTable = std::array<FingerRecord, kFingerCount>;

extern UnitRecordTable UnitRecords;
extern FingerRecordTable FingerRecords;
extern RunTally Tally;

}  // namespace quill
