#pragma once
// A texture ready for sampling: premultiplied alpha and a chain of half-size levels for
// pictures drawn smaller than they are.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct Texture;

// One level, stored with a one-texel border copied from its edges, so that a bilinear sample
// half a texel outside the picture needs no clamping.
struct MipLevel {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // premultiplied 0xAABBGGRR, (width+2) x (height+2)
  [[nodiscard]] std::size_t stride() const { return static_cast<std::size_t>(width) + 2U; }
  // Texel (0, y); x runs from -1 to width, y from -1 to height.
  [[nodiscard]] const std::uint32_t* Row(int y) const {
    return pixels.data() + static_cast<std::size_t>(y + 1) * stride() + 1U;
  }
  [[nodiscard]] std::uint32_t* Row(int y) {
    return pixels.data() + static_cast<std::size_t>(y + 1) * stride() + 1U;
  }
  void Allocate(int w, int h);
  // Copies the edge texels into the border.
  void FillBorder();
};

struct PreparedTexture {
  std::vector<MipLevel> levels;
  bool opaque = true;  // every texel has full alpha
  // Some texel has full alpha (the smaller levels' averages can have one only then).
  bool anyOpaque = false;
  // New on every Build: tells a picture made again in place from the one before.
  std::uint64_t id = 0;
  // Fills `levels` from straight-alpha pixels, or from pixels already premultiplied.
  void Build(int width, int height, const std::uint32_t* pixels, bool premultiplied = false);
  [[nodiscard]] bool empty() const { return levels.empty(); }
};

}  // namespace engine
