// Pixel comparisons of surfaces for tests.
#pragma once

#include "render/Surface.h"

namespace quill {

// The two regions (of equal size) hold the same pixels.
inline bool SameRegion(const Surface& a, const Rect& ra, const Surface& b, const Rect& rb) {
  for (int y = 0; y < ra.H; ++y)
    for (int x = 0; x < ra.W; ++x)
      if (a.Get(ra.X + x, ra.Y + y) != b.Get(rb.X + x, rb.Y + y)) return false;
  return true;
}

}  // namespace quill
