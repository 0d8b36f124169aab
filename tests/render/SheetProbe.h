// Sheets whose every pixel names its own position, so a test can read from a
// destination pixel which sheet and which source pixel a copy took.
#pragma once

#include "render/Surface.h"

namespace quill::probe {

inline constexpr Pixel Code(int tag, int x, int y) {
  return (static_cast<Pixel>(tag & 0xF) << 20) | (static_cast<Pixel>(y & 0xFF) << 12) |
         static_cast<Pixel>(x & 0xFFF);
}

inline Surface Sheet(int tag, int width, int height) {
  Surface s(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) s.Set(x, y, Code(tag, x, y));
  return s;
}

// The fill of a destination nothing has drawn to.
inline constexpr Pixel kUntouched = Code(15, 4095, 255);

}  // namespace quill::probe
