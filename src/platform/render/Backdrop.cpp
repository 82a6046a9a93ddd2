/*
 * Works out where an enlarged copy of the view lies in the window and makes the tiny dimmed
 * picture of it. Cover takes one scale for both axes and centres the result, while Shrink averages
 * a grid of samples for each output pixel. Neither keeps state between calls.
 */
#include "platform/render/Backdrop.h"

#include <algorithm>
#include <cmath>

namespace engine::backdrop {

namespace {

constexpr int kSamples = 4;  // per block and axis

Rect Scaled(int viewWidth, int viewHeight, int windowWidth, int windowHeight, float scale) {
  Rect r;
  r.w = static_cast<int>(std::lround(static_cast<float>(viewWidth) * scale));
  r.h = static_cast<int>(std::lround(static_cast<float>(viewHeight) * scale));
  r.x = (windowWidth - r.w) / 2;
  r.y = (windowHeight - r.h) / 2;
  return r;
}

float Ratio(int a, int b) { return b > 0 ? static_cast<float>(a) / static_cast<float>(b) : 1.0F; }

}  // namespace

Rect Cover(int viewWidth, int viewHeight, int windowWidth, int windowHeight) {
  // The larger ratio leaves no gap: a 640 x 1136 view in a 1280 x 1136 window has ratios 2 and 1,
  // so it becomes 1280 x 2272 with y at -568.
  float scale = std::max(Ratio(windowWidth, viewWidth), Ratio(windowHeight, viewHeight));
  if (!(scale > 0.0F)) {
    scale = 1.0F;
  }
  return Scaled(viewWidth, viewHeight, windowWidth, windowHeight, scale);
}

void Shrink(const Framebuffer& view, std::vector<std::uint32_t>& out) {
  out.resize(static_cast<std::size_t>(kWidth) * kHeight);
  if (view.width <= 0 || view.height <= 0 ||
      view.pixels.size() < static_cast<std::size_t>(view.width) * view.height) {
    std::fill(out.begin(), out.end(), 0xFF000000U);
    return;
  }
  // Fixed point with 256 as one: 0.6 becomes 154, and a channel of 255 ends as 255 * 154 >> 8 =
  // 153.
  const auto dim = static_cast<std::uint32_t>(std::lround(kDim * 256.0F));
  for (int by = 0; by < kHeight; ++by) {
    for (int bx = 0; bx < kWidth; ++bx) {
      std::uint32_t r = 0;
      std::uint32_t g = 0;
      std::uint32_t b = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        // Takes the middle of each sample cell, which stays inside the view: at height 1136 the
        // rows run from 4 to 1131.
        const int y = ((by * kSamples + sy) * 2 + 1) * view.height / (kHeight * kSamples * 2);
        for (int sx = 0; sx < kSamples; ++sx) {
          const int x = ((bx * kSamples + sx) * 2 + 1) * view.width / (kWidth * kSamples * 2);
          const std::uint32_t p = view.pixels[static_cast<std::size_t>(y) * view.width + x];
          r += p & 0xFFU;
          g += (p >> 8U) & 0xFFU;
          b += (p >> 16U) & 0xFFU;
        }
      }
      constexpr std::uint32_t kCount = kSamples * kSamples;
      r = r / kCount * dim >> 8U;
      g = g / kCount * dim >> 8U;
      b = b / kCount * dim >> 8U;
      out[static_cast<std::size_t>(by) * kWidth + bx] = 0xFF000000U | (b << 16U) | (g << 8U) | r;
    }
  }
}

}  // namespace engine::backdrop
