// QuillT0..T3.dat: any bytes give a list of lines without line ends, and a
// list written and read back is the same list.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "records/RecordFiles.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const KeySentenceList lines = ReadKeySentences({reinterpret_cast<const char*>(data), size});
  for (const Text& line : lines)
    for (char16_t c : line) FUZZ_CHECK(c != u'\r' && c != u'\n');
  FUZZ_CHECK(ReadKeySentences(FormatKeySentences(lines)) == lines);
  return 0;
}
