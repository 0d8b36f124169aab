// The program's one pseudo-random generator: uniform integers 0..n-1.
#pragma once

#include <cstdint>
#include <random>

namespace quill {

class TRandom {
 public:
  explicit TRandom(uint32_t seed = 1) : engine_(seed) {}
  virtual ~TRandom() = default;

  // The main window seeds from the platform tick at start-up; the headless driver's --seed
  // fixes it.
  void Seed(uint32_t seed) { engine_.seed(seed); }

  // A uniformly distributed integer 0..n-1; 0 when n is not positive, so that an empty
  // table can never make a draw fail. Virtual so tests can script the draws.
  virtual int32_t Random(int32_t n);

 private:
  std::mt19937 engine_;
};

}  // namespace quill
