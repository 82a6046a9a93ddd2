#pragma once
// The drawn view in memory: RGBA8 pixels, row 0 at the top.
#include <cstdint>
#include <vector>

namespace engine {

struct Framebuffer {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAABBGGRR like Texture
};

}  // namespace engine
