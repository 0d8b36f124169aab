// QuillSA.dat: whatever the bytes, the reader keeps every ring within its range,
// clears it on failure, and what it accepts is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "records/RecordFiles.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FingerRecordTable table;
  table = {};
  table[3].Outcomes[1] = 2;  // another file's data must stay
  const bool ok = ReadFingerIntervals({reinterpret_cast<const char*>(data), size}, table);
  FUZZ_CHECK(table[3].Outcomes[1] == 2);
  for (const FingerRecord& f : table) {
    FUZZ_CHECK(f.IntervalPos >= 0 && f.IntervalPos < kFingerIntervalSlots);
    for (int32_t v : f.Intervals) FUZZ_CHECK(v >= 0 && v <= kSampleMax && (ok || v == 0));
    FUZZ_CHECK(ok || f.IntervalPos == 0);
  }
  if (ok) {
    static FingerRecordTable again;
    again = {};
    again[3].Outcomes[1] = 2;
    FUZZ_CHECK(ReadFingerIntervals(FormatFingerIntervals(table), again));
    FUZZ_CHECK(FormatFingerIntervals(again) == FormatFingerIntervals(table));
  }
  return 0;
}
