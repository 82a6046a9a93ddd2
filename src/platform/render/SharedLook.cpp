/*
 * Turns a triangle's corners into a texel density and then a mip level, and a highlight value into
 * integer blend steps. Nothing here keeps state, so equal inputs give equal results.
 */
#include "platform/render/SharedLook.h"

#include <algorithm>
#include <cmath>

#include "platform/render/PreparedTexture.h"
#include "platform/render/Rasterizer.h"
#include "platform/ui/Render.h"

namespace engine::look {

float TexelsPerPixel(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, int width,
                     int height) {
  const float dx1 = b.x - a.x;
  const float dy1 = b.y - a.y;
  const float dx2 = c.x - a.x;
  const float dy2 = c.y - a.y;
  // Twice the signed area; swapping two corners flips its sign and the numerators' signs, so
  // winding cancels out.
  const float area = dx1 * dy2 - dx2 * dy1;
  // Texture coordinates per pixel along x and y.
  const float ux = ((b.u - a.u) * dy2 - (c.u - a.u) * dy1) / area;
  const float uy = ((c.u - a.u) * dx1 - (b.u - a.u) * dx2) / area;
  const float vx = ((b.v - a.v) * dy2 - (c.v - a.v) * dy1) / area;
  const float vy = ((c.v - a.v) * dx1 - (b.v - a.v) * dx2) / area;
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  // A mirrored texture makes the determinant negative, hence abs; 8 texels across by 2 down gives
  // sqrt(16) = 4.
  return std::sqrt(std::abs((ux * w) * (vy * h) - (uy * w) * (vx * h)));
}

int MipLevel(float texelsPerPixel, int levels) {
  // The negated test also catches NaN, which must not reach the integer cast.
  if (!(texelsPerPixel >= 2.0F) || !std::isfinite(texelsPerPixel) || levels <= 1) {
    return 0;
  }
  // For example, 5 gives log2 of about 2.3, so level 2, or 1 if only two levels exist.
  return std::min(levels - 1, static_cast<int>(std::floor(std::log2(texelsPerPixel))));
}

int MipLevel(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
             const PreparedTexture& texture) {
  if (texture.levels.empty()) {
    return 0;
  }
  const engine::MipLevel& full = texture.levels[0];
  return MipLevel(TexelsPerPixel(a, b, c, full.width, full.height),
                  static_cast<int>(texture.levels.size()));
}

HighlightSteps Highlight(const HighlightLook* look, float value) {
  HighlightSteps steps;
  // Written negated so that a NaN value leaves the highlight off.
  if (look == nullptr || !(value > look->threshold)) {
    return steps;
  }
  const float v = std::min(value, look->max);
  steps.on = true;
  // The cast truncates: 0.5 gives 128, and below 1/256 gives 0 though `on` is set.
  steps.glow = static_cast<std::uint32_t>(std::clamp(v * look->glowGain, 0.0F, 1.0F) * 256.0F);
  steps.rim = static_cast<std::uint32_t>(std::clamp(v * look->rimGain, 0.0F, 1.0F) * 256.0F);
  return steps;
}

}  // namespace engine::look
