/*
 * Draws uniform integers; n <= 1 gives 0 without advancing the engine.
 */
#include "lessons/Random.h"

namespace quill {

int32_t TRandom::Random(int32_t n) {
  if (n <= 1) return 0;
  std::uniform_int_distribution<int32_t> draw(0, n - 1);
  return draw(engine_);
}

}  // namespace quill
