/*
 * Stores each completed unit, miss and finger stroke in rings that overwrite their oldest entry,
 * and derives accuracy and speed from those rings. BeginProblem sets a checkpoint, the Record
 * functions add entries, and EndProblem keeps the run's list entries or drops them. Strokes
 * carries misses between calls: RecordMiss counts them, RecordUnitCompleted reports and resets the
 * streak, and RecordFingerStroke charges the pending ones to a finger. The derived statistics
 * change only when ComputeStatistics runs, not with each stroke.
 */
#include "records/KeystrokeStats.h"

#include <cstdio>

#include "typing/Alphabet.h"

namespace quill {

using unit::kSpaceBar;
using unit::kYen;
using unit::kYenLower;

std::array<DerivedStats, kUnitCount> UnitStats{};
std::array<DerivedStats, kFingerCount> FingerStats{};
StrokeState Strokes{};

namespace {

// Moves on before writing, so position stays on the newest entry; in a ring of 64, position 63
// wraps to 0.
template <typename Ring>
void Store(Ring& ring, int32_t& position, typename Ring::value_type value) {
  position = position + 1 >= static_cast<int32_t>(ring.size()) ? 0 : position + 1;
  ring[static_cast<size_t>(position)] = value;
}

// A sample of 0 ms becomes 1 because 0 marks an empty slot.
int32_t Clamp(uint32_t ms) {
  if (ms == 0) return 1;
  return ms >= 9999 ? 9999 : static_cast<int32_t>(ms);
}

// Both numbers of a pair stop together once either reaches its limit, which keeps their ratio
// meaningful. The second limit leaves room for one more sample of 9999 within int32_t.
bool Countable(int32_t count, int32_t total) {
  return count < 200000 && total < 2000000000;
}

// Empty slots are left out of both results. Speeds 300, 0 and 500 average to 400; three
// completions and one miss give 3 * 10000 / 4 = 7500. A perfect record is capped at 9999 to stay
// within four digits.
template <typename Speeds, typename Outcomes>
DerivedStats Derive(const Speeds& speeds, const Outcomes& outcomes) {
  DerivedStats d;
  int64_t sum = 0;
  int n = 0;
  for (auto v : speeds)
    if (v != 0) {
      sum += v;
      ++n;
    }
  d.Speed = n == 0 ? 9999 : static_cast<int32_t>(sum / n);
  int done = 0, all = 0;
  for (auto v : outcomes)
    if (v != 0) {
      ++all;
      done += v == 1;
    }
  d.Accuracy = all == 0 ? 0 : done * 10000 / all;
  if (d.Accuracy >= 10000) d.Accuracy = 9999;
  return d;
}

}  // namespace

// The lists keep their old contents; only entries up to the last index are valid.
void ClearRunTally() {
  Tally.OutcomeLast = -1;
  Tally.SpeedLast = -1;
  Tally.UnitCompletions.fill(0);
  Tally.UnitMisses.fill(0);
  Tally.UnitSampleCount.fill(0);
  Tally.UnitSampleTotal.fill(0);
  Tally.CheckpointOutcomeLast = -1;
  Tally.CheckpointSpeedLast = -1;
}

void BeginProblem() {
  Strokes.MissStreak = 0;
  Strokes.PendingFingerMisses = 0;
  Tally.CheckpointOutcomeLast = Tally.OutcomeLast;
  Tally.CheckpointSpeedLast = Tally.SpeedLast;
  ComputeStatistics();
}

// Rolling back moves only the ends of the two lists. The per-unit counts and the lifetime rings
// keep what the problem added.
void EndProblem(bool keep) {
  if (keep) {
    Tally.CheckpointOutcomeLast = Tally.OutcomeLast;
    Tally.CheckpointSpeedLast = Tally.SpeedLast;
  } else {
    Tally.OutcomeLast = Tally.CheckpointOutcomeLast;
    Tally.SpeedLast = Tally.CheckpointSpeedLast;
  }
}

// LessonKind decides how far a completion reaches: 0 and above, or free mode, stores nothing; -10
// to -1 fills the lifetime rings only; below -10, as with -200, also feeds the run tally unless
// RepeatFlag is set. The clamped sample and the streak are returned in every case.
Completion RecordUnitCompleted(int unit, uint32_t sampleMs, const StrokeContext& c) {
  Completion result{Clamp(sampleMs), Strokes.MissStreak};
  Strokes.MissStreak = 0;
  if (unit == kYenLower) unit = kYen;
  if (unit < 0 || unit >= kUnitCount) return result;
  if (c.LessonKind >= 0 || c.FreeMode) return result;
  UnitRecord& r = UnitRecords[static_cast<size_t>(unit)];
  Store(r.Speeds, r.SpeedPos, static_cast<uint16_t>(result.Sample));
  Store(r.Outcomes, r.OutcomePos, uint8_t{1});
  if (c.RepeatFlag || c.LessonKind >= -10) return result;
  // A full list drops new samples instead of wrapping, so the checkpoint indexes stay valid.
  if (Tally.SpeedLast < kRunSpeedCapacity - 1)
    Tally.SpeedList[static_cast<size_t>(++Tally.SpeedLast)] = static_cast<uint16_t>(result.Sample);
  if (Tally.OutcomeLast < kRunOutcomeCapacity - 1)
    Tally.OutcomeList[static_cast<size_t>(++Tally.OutcomeLast)] = 0;
  const size_t u = static_cast<size_t>(unit);
  if (Countable(Tally.UnitSampleCount[u], Tally.UnitSampleTotal[u])) {
    ++Tally.UnitSampleCount[u];
    Tally.UnitSampleTotal[u] += result.Sample;
  }
  if (Countable(Tally.UnitCompletions[u], Tally.UnitMisses[u])) ++Tally.UnitCompletions[u];
  return result;
}

// The streak grows even in free mode and special lessons, since RecordUnitCompleted reports it
// there too. An invalid unit or key still returns true but leaves no record.
bool RecordMiss(int unit, int wrongKeyIndex, const StrokeContext& c) {
  if (Strokes.MissStreak >= 4) return false;
  ++Strokes.MissStreak;
  if (c.FreeMode) return false;
  if (unit == kYenLower) unit = kYen;
  if (c.LessonKind >= 0) return true;
  if (unit < 0 || unit >= kUnitCount || wrongKeyIndex < 0 || wrongKeyIndex >= kKeyCount)
    return true;
  ++Strokes.PendingFingerMisses;
  UnitRecord& r = UnitRecords[static_cast<size_t>(unit)];
  // The offset keeps 0 for empty and 1 for completed: key index 5 is stored as 7.
  Store(r.Outcomes, r.OutcomePos, static_cast<uint8_t>(2 + wrongKeyIndex));
  if (!c.RepeatFlag && c.LessonKind < -10) {
    if (Tally.OutcomeLast < kRunOutcomeCapacity - 1)
      Tally.OutcomeList[static_cast<size_t>(++Tally.OutcomeLast)] = 1;
    const size_t u = static_cast<size_t>(unit);
    if (Countable(Tally.UnitCompletions[u], Tally.UnitMisses[u])) ++Tally.UnitMisses[u];
  }
  return true;
}

// Pending misses go to the finger that finally hits a key, not to the one that slipped: two misses
// and then a hit store 2, 2, 1. The early returns leave them pending for a later stroke.
void RecordFingerStroke(TextView keys, uint32_t intervalMs, const StrokeContext& c) {
  if (c.LessonKind >= 0 || c.FreeMode || keys.empty() || keys == u"　") return;
  // A glyph's position in CharacterList serves as its key index; positions from kKeyCount on
  // belong to no key.
  const size_t key = CharacterList().find(keys.front());
  if (key == TextView::npos || key >= static_cast<size_t>(kKeyCount)) return;
  const int finger = FingerOfKey(static_cast<int>(key));
  if (finger < 0 || finger >= kFingerCount) return;
  FingerRecord& f = FingerRecords[static_cast<size_t>(finger)];
  Store(f.Intervals, f.IntervalPos, Clamp(intervalMs));
  for (int i = 0; i < Strokes.PendingFingerMisses; ++i) Store(f.Outcomes, f.OutcomePos, uint8_t{2});
  Store(f.Outcomes, f.OutcomePos, uint8_t{1});
  Strokes.PendingFingerMisses = 0;
}

void ComputeStatistics() {
  for (size_t f = 0; f < FingerStats.size(); ++f)
    FingerStats[f] = Derive(FingerRecords[f].Intervals, FingerRecords[f].Outcomes);
  for (size_t u = 0; u < UnitStats.size(); ++u)
    UnitStats[u] = Derive(UnitRecords[u].Speeds, UnitRecords[u].Outcomes);
}

// Values outside 0 to 9999 fall through to the worst grade.
int AccuracyGrade(int32_t a) {
  if (a >= 9500 && a <= 9999) return 0;
  if (a >= 9000 && a <= 9499) return 1;
  if (a >= 8000 && a <= 8999) return 2;
  if (a >= 6000 && a <= 7999) return 3;
  return 4;
}

int SpeedGrade(int32_t ms) {
  if (ms < 400) return 0;
  if (ms < 600) return 1;
  if (ms < 800) return 2;
  if (ms < 1000) return 3;
  return 4;
}

int WorkGrade(int32_t hhmm) {
  if (hhmm >= 6000) return 0;
  if (hhmm >= 1000) return 1;
  if (hhmm >= 100) return 2;
  if (hhmm >= 1) return 3;
  return 4;
}

// Cuts off rather than rounds: 9876 gives "98.7". Padding to four digits keeps the indexes right
// for small values, so 999 gives "09.9".
std::string AccuracyShort(int32_t a) {
  if (a < 0) a = 0;
  if (a > 9999) a = 9999;
  char d[8];
  std::snprintf(d, sizeof d, "%04d", static_cast<int>(a));
  return std::string{d[0], d[1], '.', d[2]};
}

// Tenths and hundredths of a second below 1000 ms, seconds and tenths from there on. For 340, the
// text "1340" yields "`34"; 1234 yields "1`2".
std::string SpeedShort(int32_t ms) {
  if (ms < 0) ms = 0;
  if (ms > 9999) ms = 9999;
  char d[8];
  if (ms < 1000) {
    std::snprintf(d, sizeof d, "%04d", static_cast<int>(ms + 1000));
    return std::string{'`', d[1], d[2]};
  }
  std::snprintf(d, sizeof d, "%04d", static_cast<int>(ms));
  return std::string{d[0], '`', d[1]};
}

}  // namespace quill
