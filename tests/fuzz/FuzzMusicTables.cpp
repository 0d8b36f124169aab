// MIDI files beside the program and the soundfont's preset tables: the scan
// and the cut read only within their bytes, and a cut keeps only presets of
// the programs asked for and reads back as the same cut.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/sdl/SoundfontSubset.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (std::optional<ProgramSet> programs = ProgramsSelected(bytes)) FUZZ_CHECK(programs->test(0));
  if (size < 2) return 0;
  // The first two bytes choose the programs to keep, the rest are the tables.
  ProgramSet keep;
  for (int i = 0; i < 128; ++i)
    if (((data[0] * 131 + data[1]) >> (i % 11)) & 1) keep.set(static_cast<size_t>(i));
  const std::optional<std::string> cut = CutPresetTables(bytes.substr(2), keep);
  if (!cut) return 0;
  const std::optional<std::string> again = CutPresetTables(*cut, keep);
  FUZZ_CHECK(again.has_value() && *again == *cut);
  return 0;
}
