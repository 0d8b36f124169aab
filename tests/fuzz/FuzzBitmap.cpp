// Bitmap decoding never reads outside the bytes it is given.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "render/Pictures.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Surface s;
  if (DecodeBitmap(data, size, s)) FUZZ_CHECK(s.Width() > 0 && s.Height() > 0);
  int w = 0, h = 0;
  std::vector<bool> bits;
  if (DecodeBitmapMask(data, size, w, h, bits))
    FUZZ_CHECK(bits.size() == static_cast<size_t>(w) * h);
  return 0;
}
