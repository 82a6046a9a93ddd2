#pragma once
// What fills the window around the letterboxed view: the view itself, shrunk to a few pixels
// (which, stretched back with linear filtering, is a wide blur), dimmed, and scaled to cover
// the whole window. Every window shape then shows the game's own colours at its sides
// instead of black bars.
#include <cstdint>
#include <vector>

#include "platform/render/Framebuffer.h"

namespace engine::backdrop {

inline constexpr int kWidth = 18;  // the view shrunk to kWidth x kHeight
inline constexpr int kHeight = 32;
inline constexpr float kDim = 0.6F;  // brightness kept, so the view itself stands out

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The view's rectangle scaled uniformly to cover the whole window, centred (the view itself
// fits inside it as render/Letterbox.h places it).
Rect Cover(int viewWidth, int viewHeight, int windowWidth, int windowHeight);

// Block averages of `view` into `out` (kWidth x kHeight RGBA8, same layout), dimmed by kDim.
// Samples a few pixels per block, so it costs little; `out` keeps its storage between calls.
void Shrink(const Framebuffer& view, std::vector<std::uint32_t>& out);

}  // namespace engine::backdrop
