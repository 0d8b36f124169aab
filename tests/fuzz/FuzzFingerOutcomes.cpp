// QuillSB.dat: outcomes stay 0..2 and positions within the ring; accepted
// files round-trip.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "records/RecordFiles.h"

using namespace quill;

// Feeds arbitrary bytes to the outcome reader. The interval set beforehand belongs to another file
// and must survive. The table is static, so it is reset on each call; a refused input must leave
// all outcomes 0, an accepted one must format to the same bytes after rereading.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FingerRecordTable table;
  table = {};
  table[5].Intervals[7] = 44;
  const bool ok = ReadFingerOutcomes({reinterpret_cast<const char*>(data), size}, table);
  FUZZ_CHECK(table[5].Intervals[7] == 44);
  for (const FingerRecord& f : table) {
    FUZZ_CHECK(f.OutcomePos >= 0 && f.OutcomePos < kFingerOutcomeSlots);
    for (uint8_t v : f.Outcomes) FUZZ_CHECK(v <= kFingerOutcomeMax && (ok || v == 0));
  }
  if (ok) {
    static FingerRecordTable again;
    again = table;
    FUZZ_CHECK(ReadFingerOutcomes(FormatFingerOutcomes(table), again));
    FUZZ_CHECK(FormatFingerOutcomes(again) == FormatFingerOutcomes(table));
  }
  return 0;
}
