#pragma once
// One seedable generator with fixed distributions, so a seed gives the same game everywhere.
//   next():       PCG-XSH-RR 32 bits from a 64-bit LCG state.
//   Range(n):     floor(next() * n / 2^32), in [0, n) (n <= 0 gives 0).
//   Value():      (next() >> 8) / (2^24 - 1), in [0, 1] with both ends reachable.
//   Range(a, b):  a + (b - a) * Value(), in [min, max].
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint32_t Next();
  int Range(int n);
  float Value();
  float Range(float min, float max);

 private:
  std::uint64_t state_ = 0;
};

}  // namespace engine
