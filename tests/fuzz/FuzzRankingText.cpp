// QuillRC.txt: after reading, every stage value is in range, the handle fits
// its limit and holds no control character, and writing the result and
// reading it back keeps scores and handle.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "records/RankingText.h"
#include "records/ShiftJis.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReadRankingText(&bytes);
  for (int s = 0; s < kStageCount; ++s) {
    FUZZ_CHECK(StageTable[s].Exact >= 0 && StageTable[s].Exact <= 9999);
    FUZZ_CHECK(StageTable[s].Speed >= 1 && StageTable[s].Speed <= 9999);
    FUZZ_CHECK(StageTable[s].Work >= 0 && StageTable[s].Work <= 999959);
  }
  FUZZ_CHECK(BestTable == StageTable);
  FUZZ_CHECK(!HandleName.empty());
  FUZZ_CHECK(Utf8ToSjis(HandleName).size() <= kHandleNameMaxBytes);
  for (char c : HandleName) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);

  const StageRecordTable table = StageTable;
  const std::string handle = HandleName;
  const std::string written =
      FormatRankingText(table, handle, "/opt/quill/quill", LocalDateTime{}, Settings{});
  FUZZ_CHECK(ReadRankingText(&written) == RankingLoad::Loaded);
  FUZZ_CHECK(StageTable == table);
  FUZZ_CHECK(HandleName == handle);
  return 0;
}
