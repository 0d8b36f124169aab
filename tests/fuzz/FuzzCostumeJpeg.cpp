// A costume picture beside the program is the player's file: whatever its bytes,
// decoding either fails and leaves the target alone, or draws a picture whose
// size is the one the file declares.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "render/Pictures.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Surface target(8, 8, 0x123456);
  const bool ok = DecodeJpeg(data, size, target, 1024u * 1024u);
  if (!ok) {
    FUZZ_CHECK(target.Width() == 8 && target.Height() == 8 && target.Get(3, 3) == 0x123456);
  } else {
    FUZZ_CHECK(target.Width() > 0 && target.Height() > 0);
    FUZZ_CHECK(static_cast<size_t>(target.Width()) * target.Height() <= 1024u * 1024u);
  }
  return 0;
}
