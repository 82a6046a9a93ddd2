/*
 * Steps a 64-bit state and derives integers and floats from it; each draw advances the state once,
 * except Range(n) with n <= 0, so the order of calls decides the results.
 */
#include "platform/core/Random.h"

namespace engine {

namespace {
constexpr std::uint64_t kMul = 6364136223846793005ULL;
constexpr std::uint64_t kInc = 1442695040888963407ULL;
}  // namespace

void Random::Seed(std::uint64_t seed) {
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

std::uint32_t Random::Next() {
  const std::uint64_t old = state_;
  state_ = old * kMul + kInc;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
  const auto rot = static_cast<std::uint32_t>(old >> 59U);
  // The mask turns a shift by 32 into 0 when rot is 0, since shifting by the full width is
  // undefined.
  return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
}

int Random::Range(int n) {
  if (n <= 0) {
    return 0;
  }
  // Widened to 64 bits so the product cannot overflow: n = 6 and a draw of 2^31 give 3.
  return static_cast<int>((static_cast<std::uint64_t>(Next()) * static_cast<std::uint64_t>(n)) >>
                          32U);
}

float Random::Value() {
  return static_cast<float>(Next() >> 8U) / static_cast<float>((1U << 24U) - 1U);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
