#pragma once
// What every renderer must draw alike, written once: which mip level a triangle samples, and
// the highlight's strengths in the 256ths the software mixer steps in. The GPU renderer takes
// both from here, so its picture cannot drift from the software one's.
#include <cstdint>

namespace engine {

struct HighlightLook;
struct PreparedTexture;
struct RasterVertex;

namespace look {

// Texels of a texture's full-size level that one pixel covers (the square root of the area
// ratio), from a triangle's corners in pixels and texture coordinates; not finite for a
// degenerate triangle.
float TexelsPerPixel(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, int width,
                     int height);
// Level k (half the size k times) from 2^k texels per pixel on, up to the smallest there is;
// level 0 when magnified or not finite.
int MipLevel(float texelsPerPixel, int levels);
// The level a triangle samples `texture` at.
int MipLevel(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
             const PreparedTexture& texture);

// A highlight's glow over the face and rim along its border, each 0..256 (256ths of the way
// to the highlight's colour); off at or below the look's threshold.
struct HighlightSteps {
  bool on = false;
  std::uint32_t glow = 0;
  std::uint32_t rim = 0;
};
HighlightSteps Highlight(const HighlightLook* look, float value);

}  // namespace look
}  // namespace engine
