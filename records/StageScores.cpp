/*
 * Holds the score tables and turns a finished run into scores. StageResult averages the run tally,
 * moves the previous StageTable values into BestTable where they are better, overwrites them with
 * the new ones and pushes both into the growth history. It does not recompute the total of
 * StageTable: ComputeTotals does that, and it must run after stage values change for the total to
 * be current. MergeBest later folds the best values back into StageTable.
 */
#include "records/StageScores.h"

#include <algorithm>
#include <cstdint>

#include "records/KeystrokeRecords.h"

namespace quill {

namespace {
// The stage slots get their values from the defaults of StageRecord. The total carries one more
// decimal digit, so its slowest speed has five nines.
StageRecordTable ClearedTable() {
  StageRecordTable t{};
  t[kTotalSlot] = StageRecord{0, 99999, 0};
  return t;
}
}  // namespace

StageRecordTable StageTable = ClearedTable();
StageRecordTable BestTable = ClearedTable();
std::array<int32_t, kStageSlots> FirstPracticeDate{};
GrowthTable GrowthHistory{};
bool NewRecord = false;
int32_t FinishedStage = -1;

namespace {

bool ValidStage(int stage) {
  return stage >= 0 && stage < kStageCount;
}

int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Splits the magnitude and puts the sign back afterwards: -130 is minus 1 h 30 min, so -90.
int64_t ToMinutes(int64_t hhmm) {
  const int64_t a = hhmm < 0 ? -hhmm : hhmm;
  const int64_t m = a / 100 * 60 + a % 100;
  return hhmm < 0 ? -m : m;
}

}  // namespace

int32_t TimeAdd(int32_t a, int32_t b) {
  // Goes through minutes so that they carry into hours: 159 + 1 is 119 + 1 = 120 minutes, written
  // 200.
  const int64_t s = ToMinutes(a) + ToMinutes(b);
  const int64_t abs = s < 0 ? -s : s;
  const int64_t hhmm = abs / 60 * 100 + abs % 60;
  return Saturate(s < 0 ? -hhmm : hhmm);
}

void ClearStageTable() {
  for (int i = 0; i < kStageCount; ++i) StageTable[i] = StageRecord{0, 9999, 0};
  StageTable[kTotalSlot] = StageRecord{0, 99999, 0};
}

void ComputeTotals() {
  int64_t exactSum = 0;
  int64_t speedSum = 0;
  int32_t work = 0;
  for (int i = 0; i < kStageCount; ++i) {
    StageRecord& r = StageTable[i];
    // Taken as unsigned, so negative values count as too large.
    if (static_cast<uint32_t>(r.Exact) >= 10000u) r.Exact = 0;
    if (r.Speed < 1 || r.Speed > 9999) r.Speed = 9999;
    // 999959 is 9999 h 59 min, the highest WORK of a stage; anything from 999960 up is cleared.
    if (static_cast<uint32_t>(r.Work) >= 999960u) r.Work = 0;
    exactSum += r.Exact;
    speedSum += r.Speed;
    work = TimeAdd(work, r.Work);
  }
  StageRecord& t = StageTable[kTotalSlot];
  // The factor 10 gives the total its extra digit: fifteen stages at 9999 add up to 149985, and
  // 149985 * 10 / 15 is 99990.
  t.Exact = static_cast<int32_t>(std::clamp<int64_t>(exactSum * 10 / kStageCount, 0, 99999));
  t.Speed = static_cast<int32_t>(std::clamp<int64_t>(speedSum * 10 / kStageCount, 1, 99999));
  t.Work = std::clamp<int32_t>(work, 0, 9999959);
}

void MergeBest() {
  // The total slot and WORK are left alone, so the total does not follow the merged values until
  // ComputeTotals runs.
  for (int i = 0; i < kStageCount; ++i) {
    StageTable[i].Exact = std::max(StageTable[i].Exact, BestTable[i].Exact);
    StageTable[i].Speed = std::min(StageTable[i].Speed, BestTable[i].Speed);
  }
}

bool IsBetter(ScoreField field, int stage) {
  // The total slot is allowed here too. The comparisons are strict, so an equal value is not
  // better.
  if (stage < 0 || stage >= kStageSlots) return false;
  if (field == ScoreField::Exact) return StageTable[stage].Exact > BestTable[stage].Exact;
  return StageTable[stage].Speed < BestTable[stage].Speed;
}

void AddWorkMinute(int stage) {
  if (!ValidStage(stage)) return;
  int32_t& work = StageTable[stage].Work;
  if (work < 999959) work = TimeAdd(work, 1);
}

void PushGrowth(int stage, int kind, int32_t value) {
  if (stage < 0 || stage >= kStageSlots || kind < 0 || kind > 1) return;
  GrowthList& e = GrowthHistory[stage][kind];
  // Widened before adding 1, so the largest 32-bit value saturates instead of overflowing.
  const int32_t stored = Saturate(int64_t{value} + 1);

  // Entries 41..59 move down to 40..58; the oldest result drops out and entry 59 becomes free for
  // the new one.
  std::copy(e.begin() + kLastResultsBegin + 1, e.end(), e.begin() + kLastResultsBegin);
  e[kGrowthEntries - 1] = stored;

  // Entry 39 is the newest record. When it is 0 there is none yet, and the first result counts as
  // a record. Both sides of the comparison hold value + 1, so the offset does not matter.
  const int32_t newestRecord = e[kLastResultsBegin - 1];
  if (newestRecord != 0) {
    const bool better = kind == 0 ? stored > newestRecord : stored < newestRecord;
    if (!better) return;
  }
  std::copy(e.begin() + kLastRecordsBegin + 1, e.begin() + kLastResultsBegin,
            e.begin() + kLastRecordsBegin);
  e[kLastResultsBegin - 1] = stored;

  // First records: append after the last filled entry; gaps stay, a full list freezes.
  if (e[kLastRecordsBegin - 1] != 0) return;
  // For an empty list last ends at -1 and entry 0 is written. The check above keeps last + 1
  // within the first list.
  int last = kLastRecordsBegin - 1;
  while (last >= 0 && e[last] == 0) --last;
  e[last + 1] = stored;
}

void StageResult(int stage, const LocalDateTime& today) {
  NewRecord = false;
  if (!ValidStage(stage)) return;
  FinishedStage = stage;
  if (Tally.SpeedLast < 0 || Tally.OutcomeLast < 0) return;

  // SpeedLast is the index of the last sample, so the count is one more, capped at the capacity of
  // the list. It is at least 1 here, which keeps the division below valid.
  const int speedCount = std::min(Tally.SpeedLast, kRunSpeedCapacity - 1) + 1;
  int64_t speedSum = 0;
  for (int i = 0; i < speedCount; ++i) speedSum += Tally.SpeedList[i];
  const int32_t speed = static_cast<int32_t>(std::clamp<int64_t>(speedSum / speedCount, 1, 9999));

  StageRecord& cur = StageTable[stage];
  StageRecord& best = BestTable[stage];
  // Must happen before cur is overwritten: otherwise the new run would already be part of the best
  // values and could never beat them. The total of that moment is saved along with the stage
  // value.
  if (best.Speed > cur.Speed) {
    best.Speed = cur.Speed;
    BestTable[kTotalSlot].Speed = StageTable[kTotalSlot].Speed;
  }
  cur.Speed = speed;

  const int outcomeCount = std::min(Tally.OutcomeLast, kRunOutcomeCapacity - 1) + 1;
  int64_t completions = 0;
  for (int i = 0; i < outcomeCount; ++i) completions += Tally.OutcomeList[i] == 0 ? 1 : 0;
  // Outcome 0 is a completion: 49 of 50 give 9800. A faultless run would give 10000 and is capped
  // at 9999.
  const int32_t exact =
      static_cast<int32_t>(std::clamp<int64_t>(completions * 10000 / outcomeCount, 0, 9999));
  if (best.Exact < cur.Exact) {
    best.Exact = cur.Exact;
    BestTable[kTotalSlot].Exact = StageTable[kTotalSlot].Exact;
  }
  cur.Exact = exact;

  if (FirstPracticeDate[stage] == 0)
    FirstPracticeDate[stage] = today.Year * 10000 + today.Month * 100 + today.Day;

  // best holds the values from before this run, so a result that only equals them is no new
  // record.
  if (best.Speed > cur.Speed || best.Exact < cur.Exact) NewRecord = true;

  PushGrowth(stage, 1, speed);
  PushGrowth(stage, 0, exact);
}

void ResetStageScores() {
  ClearStageTable();
  ComputeTotals();
  // Copied after ComputeTotals, so both tables start with the same total.
  BestTable = StageTable;
  FirstPracticeDate.fill(0);
  for (auto& stage : GrowthHistory)
    for (auto& list : stage) list.fill(0);
  NewRecord = false;
  FinishedStage = -1;
}

}  // namespace quill
