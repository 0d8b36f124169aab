// QuillSE.dat: outcome bytes stay 0..73 and positions within the ring; accepted
// files round-trip.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "records/RecordFiles.h"

using namespace quill;

// Feeds arbitrary bytes to the reader of unit outcomes. The speed set beforehand shares the record
// but belongs to another file, so it must survive. A refused input must leave every outcome 0; an
// accepted one must give identical text when formatted, reread and formatted again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static UnitRecordTable table;
  table = {};
  table[17].Speeds[63] = 9999;
  const bool ok = ReadUnitOutcomes({reinterpret_cast<const char*>(data), size}, table);
  FUZZ_CHECK(table[17].Speeds[63] == 9999);
  for (const UnitRecord& u : table) {
    FUZZ_CHECK(u.OutcomePos >= 0 && u.OutcomePos < kUnitOutcomeSlots);
    for (uint8_t v : u.Outcomes) FUZZ_CHECK(v <= kUnitOutcomeMax && (ok || v == 0));
  }
  if (ok) {
    static UnitRecordTable again;
    again = table;
    FUZZ_CHECK(ReadUnitOutcomes(FormatUnitOutcomes(table), again));
    FUZZ_CHECK(FormatUnitOutcomes(again) == FormatUnitOutcomes(table));
  }
  return 0;
}
