/*
 * Converts a picture to premultiplied texels and halves it repeatedly into smaller levels. Build
 * fills and borders the full-size level, then makes each further level from the one before.
 * Averaging happens after premultiplying, so the hidden colour of clear texels does not bleed into
 * their neighbours.
 */
#include "platform/render/PreparedTexture.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "platform/render/Pixel.h"

namespace engine {

namespace {

// Counts the full-size level: a side of 2048 just reaches 1 at the twelfth, while one of 4096
// stops at 2.
constexpr int kMaxLevels = 12;

// Shared by all textures and atomic, so builds on different threads still get distinct ids; starts
// at 1 because 0 marks a texture never built.
std::atomic<std::uint64_t> nextId{1};

std::uint32_t PremultiplyTexel(std::uint32_t p) {
  const std::uint32_t a = pixel::Alpha(p);
  if (a == 255U) {
    return p;
  }
  if (a == 0U) {
    return 0U;
  }
  // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
  const std::uint32_t r = ((p & 0xFFU) * a + 127U) / 255U;
  const std::uint32_t g = (((p >> 8U) & 0xFFU) * a + 127U) / 255U;
  const std::uint32_t b = (((p >> 16U) & 0xFFU) * a + 127U) / 255U;
  return pixel::Pack(r, g, b, a);
}

// Average of up to four texels, channel by channel.
std::uint32_t Average4(std::uint32_t p0, std::uint32_t p1, std::uint32_t p2, std::uint32_t p3) {
  std::uint32_t out = 0;
  for (std::uint32_t shift = 0; shift < 32U; shift += 8U) {
    const std::uint32_t sum = ((p0 >> shift) & 0xFFU) + ((p1 >> shift) & 0xFFU) +
                              ((p2 >> shift) & 0xFFU) + ((p3 >> shift) & 0xFFU);
    // Adding 2 rounds; four 255s give 1022 >> 2 = 255, so no channel spills into the next.
    out |= ((sum + 2U) >> 2U) << shift;
  }
  return out;
}

// An odd side loses its last texel (5 becomes 2, reading 0 to 3); a side of 1 stays 1, and the
// clamped index reads its only texel twice.
void Downsample(const MipLevel& src, MipLevel& dst) {
  dst.Allocate(std::max(1, src.width / 2), std::max(1, src.height / 2));
  for (int y = 0; y < dst.height; ++y) {
    const std::uint32_t* r0 = src.Row(std::min(y * 2, src.height - 1));
    const std::uint32_t* r1 = src.Row(std::min(y * 2 + 1, src.height - 1));
    std::uint32_t* out = dst.Row(y);
    for (int x = 0; x < dst.width; ++x) {
      const int x0 = std::min(x * 2, src.width - 1);
      const int x1 = std::min(x * 2 + 1, src.width - 1);
      out[x] = Average4(r0[x0], r0[x1], r1[x0], r1[x1]);
    }
  }
  dst.FillBorder();
}

}  // namespace

void MipLevel::Allocate(int w, int h) {
  width = w;
  height = h;
  pixels.assign(stride() * (static_cast<std::size_t>(h) + 2U), 0U);
}

void MipLevel::FillBorder() {
  for (int y = 0; y < height; ++y) {
    std::uint32_t* r = Row(y);
    r[-1] = r[0];
    r[width] = r[width - 1];
  }
  // Copied after the side columns are filled, so these rows bring the corners with them.
  std::copy(Row(0) - 1, Row(0) + width + 1, Row(-1) - 1);
  std::copy(Row(height - 1) - 1, Row(height - 1) + width + 1, Row(height) - 1);
}

void PreparedTexture::Build(int width, int height, const std::uint32_t* pixels,
                            bool premultiplied) {
  levels.clear();
  opaque = true;
  anyOpaque = false;
  id = nextId.fetch_add(1, std::memory_order_relaxed);
  // Empty input leaves no levels but still takes a new id, so the earlier picture is not mistaken
  // for this one.
  if (width <= 0 || height <= 0 || pixels == nullptr) {
    return;
  }
  levels.reserve(kMaxLevels);
  MipLevel& base = levels.emplace_back();
  base.Allocate(width, height);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* in =
        pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    std::uint32_t* out = base.Row(y);
    for (int x = 0; x < width; ++x) {
      out[x] = premultiplied ? in[x] : PremultiplyTexel(in[x]);
      opaque = opaque && pixel::Alpha(in[x]) == 255U;
      anyOpaque = anyOpaque || pixel::Alpha(in[x]) == 255U;
    }
  }
  base.FillBorder();
  while (static_cast<int>(levels.size()) < kMaxLevels &&
         (levels.back().width > 1 || levels.back().height > 1)) {
    MipLevel next;
    Downsample(levels.back(), next);
    levels.push_back(std::move(next));
  }
}

}  // namespace engine
