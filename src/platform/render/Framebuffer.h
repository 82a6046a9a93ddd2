#pragma once
// The drawn view in memory: 640 x 1136 RGBA8 pixels, row 0 at the top.
#include <cstdint>
#include <vector>

namespace engine {

struct Framebuffer {
  int width = 640;
  int height = 1136;
  std::vector<std::uint32_t> pixels;  // 0xAABBGGRR like Texture
};

}  // namespace engine
