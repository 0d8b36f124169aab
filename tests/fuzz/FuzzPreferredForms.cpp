// QuillSZ.dat: forms stay 0..2, the flag 0 or 1, and accepted files round-trip.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "records/RecordFiles.h"

using namespace quill;

// Feeds arbitrary bytes to the reader of romaji habits. The flag is set to 1 first, so that
// finding 0 after a refusal proves the reader cleared it. Accepted habits are written, read into a
// fresh object and compared field by field.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RomajiHabits habits;
  habits.NNFlag = 1;
  const bool ok = ReadPreferredForms({reinterpret_cast<const char*>(data), size}, habits);
  for (int8_t f : habits.PreferredForm) FUZZ_CHECK(f >= 0 && f <= 2 && (ok || f == 0));
  FUZZ_CHECK(habits.NNFlag <= 1 && (ok || habits.NNFlag == 0));
  if (ok) {
    RomajiHabits again;
    FUZZ_CHECK(ReadPreferredForms(FormatPreferredForms(habits), again));
    FUZZ_CHECK(again.PreferredForm == habits.PreferredForm && again.NNFlag == habits.NNFlag);
  }
  return 0;
}
