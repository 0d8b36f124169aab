// QuillSR.dat: dates and growth entries stay in range, the last-results lists
// (another file's) are untouched, and accepted files round-trip.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "records/RecordFiles.h"

using namespace quill;

// Feeds arbitrary bytes to the reader of dates and growth entries. Entry 50 lies in the
// last-results part of a list and must survive, while dates and entries below kLastResultsBegin
// must be 0 after a refusal. The second table starts as a copy so that the parts this file does
// not carry are equal when whole tables are compared.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::array<int32_t, kStageSlots> dates;
  static GrowthTable growth;
  dates = {};
  growth = {};
  growth[4][1][50] = 123;
  const bool ok = ReadGrowthRecords({reinterpret_cast<const char*>(data), size}, dates, growth);
  FUZZ_CHECK(growth[4][1][50] == 123);
  for (int s = 0; s < kStageSlots; ++s) {
    FUZZ_CHECK(dates[s] >= 0 && (ok || dates[s] == 0));
    for (const GrowthList& list : growth[s])
      for (int i = 0; i < kLastResultsBegin; ++i)
        FUZZ_CHECK(list[i] >= 0 && list[i] <= 10000 && (ok || list[i] == 0));
  }
  if (ok) {
    static std::array<int32_t, kStageSlots> dates2;
    static GrowthTable growth2;
    dates2 = {};
    growth2 = growth;
    FUZZ_CHECK(ReadGrowthRecords(FormatGrowthRecords(dates, growth), dates2, growth2));
    FUZZ_CHECK(dates2 == dates && growth2 == growth);
  }
  return 0;
}
