// QuillSS.dat: last-results entries stay in range, the other lists are
// untouched, and accepted files round-trip.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "records/RecordFiles.h"

using namespace quill;

// Counterpart of the growth reader's check for the upper part of each list: entry 3 lies below
// kLastResultsBegin and must survive any input. Entries from there on stay within 0..10000 and are
// 0 after a refusal. Accepted tables must come back equal after formatting and rereading.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static GrowthTable growth;
  growth = {};
  growth[9][0][3] = 77;
  const bool ok = ReadLastResults({reinterpret_cast<const char*>(data), size}, growth);
  FUZZ_CHECK(growth[9][0][3] == 77);
  for (const auto& stage : growth)
    for (const GrowthList& list : stage)
      for (int i = kLastResultsBegin; i < kGrowthEntries; ++i)
        FUZZ_CHECK(list[i] >= 0 && list[i] <= 10000 && (ok || list[i] == 0));
  if (ok) {
    static GrowthTable again;
    again = growth;
    FUZZ_CHECK(ReadLastResults(FormatLastResults(growth), again));
    FUZZ_CHECK(again == growth);
  }
  return 0;
}
