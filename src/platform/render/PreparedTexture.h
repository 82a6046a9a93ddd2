#pragma once
// A texture ready for sampling: premultiplied alpha and a chain of half-size levels for
// pictures drawn smaller than they are.
#include <cstdint>
#include <vector>

namespace engine {

struct Texture;

struct MipLevel {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // premultiplied 0xAABBGGRR, row 0 at the top
};

struct PreparedTexture {
  std::vector<MipLevel> levels;
  bool opaque = true;  // every texel has full alpha
  // Fills `levels` from straight-alpha pixels, or from pixels already premultiplied.
  void Build(int width, int height, const std::uint32_t* pixels, bool premultiplied = false);
  [[nodiscard]] bool empty() const { return levels.empty(); }
};

}  // namespace engine
