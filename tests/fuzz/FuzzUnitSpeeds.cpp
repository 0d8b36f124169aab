// QuillSP.dat: speeds stay 0..9999 and positions within the ring; accepted
// files round-trip.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "records/RecordFiles.h"

using namespace quill;

// Mirror of the unit outcome check: here the speeds are read and an outcome in the same record
// must survive. A refused input must leave every speed 0, and an accepted one must give identical
// text when formatted, reread and formatted again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static UnitRecordTable table;
  table = {};
  table[200].Outcomes[9] = 73;
  const bool ok = ReadUnitSpeeds({reinterpret_cast<const char*>(data), size}, table);
  FUZZ_CHECK(table[200].Outcomes[9] == 73);
  for (const UnitRecord& u : table) {
    FUZZ_CHECK(u.SpeedPos >= 0 && u.SpeedPos < kUnitSpeedSlots);
    for (uint16_t v : u.Speeds) FUZZ_CHECK(v <= kSampleMax && (ok || v == 0));
  }
  if (ok) {
    static UnitRecordTable again;
    again = table;
    FUZZ_CHECK(ReadUnitSpeeds(FormatUnitSpeeds(table), again));
    FUZZ_CHECK(FormatUnitSpeeds(again) == FormatUnitSpeeds(table));
  }
  return 0;
}
