#pragma once
// How far two pictures of the same size differ, and how far the GPU renderer's may differ from
// the software one's. Texels are filtered alike (the same mip level, bilinear within it,
// premultiplied alpha), so most pixels agree to a step or two; edges fall on different pixels
// where the two rasterizers' coverage rules differ, and the glow, rim and blends round
// differently.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/render/Framebuffer.h"

inline constexpr double kMaxMeanDifference = 1.0;  // mean absolute difference per channel, of 255
inline constexpr int kFarOff = 16;  // a channel this far off counts the pixel as wrong
inline constexpr double kMaxShareFarOff = 0.001;  // share of such pixels

struct Difference {
  double mean = 0.0;
  double shareFarOff = 0.0;
  int worst = 0;
  [[nodiscard]] bool withinTolerance() const {
    return mean <= kMaxMeanDifference && shareFarOff <= kMaxShareFarOff;
  }
};

// With `map`, a grey picture of the worst channel difference of every pixel (times four).
inline Difference Compare(const engine::Framebuffer& a, const engine::Framebuffer& b,
                          std::vector<std::uint32_t>* map) {
  Difference d;
  std::uint64_t sum = 0;
  std::size_t far = 0;
  if (map != nullptr) {
    map->assign(a.pixels.size(), 0xFF000000U);
  }
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    int worst = 0;
    for (unsigned shift = 0; shift < 24U; shift += 8U) {
      const int ca = static_cast<int>((a.pixels[i] >> shift) & 0xFFU);
      const int cb = static_cast<int>((b.pixels[i] >> shift) & 0xFFU);
      const int diff = std::abs(ca - cb);
      sum += static_cast<std::uint64_t>(diff);
      worst = std::max(worst, diff);
    }
    if (worst > kFarOff) {
      ++far;
    }
    d.worst = std::max(d.worst, worst);
    if (map != nullptr) {
      const auto v = static_cast<std::uint32_t>(std::min(255, worst * 4));
      (*map)[i] = 0xFF000000U | v | (v << 8U) | (v << 16U);
    }
  }
  const auto pixels = static_cast<double>(a.pixels.size());
  d.mean = static_cast<double>(sum) / (pixels * 3.0);
  d.shareFarOff = static_cast<double>(far) / pixels;
  return d;
}
