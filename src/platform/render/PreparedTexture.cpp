#include "platform/render/PreparedTexture.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/Pixel.h"

namespace engine {

namespace {

constexpr int kMaxLevels = 12;

std::uint32_t PremultiplyTexel(std::uint32_t p) {
  const std::uint32_t a = pixel::Alpha(p);
  if (a == 255U) {
    return p;
  }
  if (a == 0U) {
    return 0U;
  }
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
    out |= ((sum + 2U) >> 2U) << shift;
  }
  return out;
}

void Downsample(const MipLevel& src, MipLevel& dst) {
  dst.width = std::max(1, src.width / 2);
  dst.height = std::max(1, src.height / 2);
  dst.pixels.resize(static_cast<std::size_t>(dst.width) * static_cast<std::size_t>(dst.height));
  for (int y = 0; y < dst.height; ++y) {
    const int y0 = std::min(y * 2, src.height - 1);
    const int y1 = std::min(y * 2 + 1, src.height - 1);
    for (int x = 0; x < dst.width; ++x) {
      const int x0 = std::min(x * 2, src.width - 1);
      const int x1 = std::min(x * 2 + 1, src.width - 1);
      const auto at = [&src](int px, int py) {
        return src.pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(src.width) +
                          static_cast<std::size_t>(px)];
      };
      dst.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(dst.width) +
                 static_cast<std::size_t>(x)] =
          Average4(at(x0, y0), at(x1, y0), at(x0, y1), at(x1, y1));
    }
  }
}

}  // namespace

void PreparedTexture::Build(int width, int height, const std::uint32_t* pixels, bool premultiplied) {
  levels.clear();
  opaque = true;
  if (width <= 0 || height <= 0 || pixels == nullptr) {
    return;
  }
  levels.reserve(kMaxLevels);
  MipLevel& base = levels.emplace_back();
  base.width = width;
  base.height = height;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  base.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    base.pixels[i] = premultiplied ? pixels[i] : PremultiplyTexel(pixels[i]);
    opaque = opaque && pixel::Alpha(pixels[i]) == 255U;
  }
  while (static_cast<int>(levels.size()) < kMaxLevels &&
         (levels.back().width > 1 || levels.back().height > 1)) {
    MipLevel next;
    Downsample(levels.back(), next);
    levels.push_back(std::move(next));
  }
}

}  // namespace engine
