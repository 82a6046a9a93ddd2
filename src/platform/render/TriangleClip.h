#pragma once
// A triangle cut to the part of it inside a rectangle of pixels, for a GPU that draws a frame
// in part: the pieces of every triangle inside each damaged rectangle go into one draw call
// instead of one draw call per rectangle (a GPU that draws on the CPU pays for each call about
// what it pays for filling tens of thousands of pixels).
//
// The rectangle's sides lie on pixel edges, so a cut piece covers exactly the pixel centres of
// the triangle inside the rectangle. An edge is cut from its two ends in one fixed order,
// whichever triangle it belongs to: two triangles that share an edge are cut at the same
// points and stay seamless.
#include "platform/render/Damage.h"
#include "platform/render/Rasterizer.h"

namespace engine {

// The box a triangle spans, in fractional pixels, against rectangles of whole ones.
struct TriangleExtent {
  float left = 0.0F;
  float right = 0.0F;
  float top = 0.0F;
  float bottom = 0.0F;
  static TriangleExtent Of(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
  // Whether it reaches into `r`. Not a number compares false everywhere: such a triangle
  // counts as reaching, and is left to its drawer to drop.
  [[nodiscard]] bool Reaches(const PixelRect& r) const {
    return !(right <= static_cast<float>(r.x0) || left >= static_cast<float>(r.x1) ||
             bottom <= static_cast<float>(r.y0) || top >= static_cast<float>(r.y1));
  }
  // Whether it lies wholly inside `r` (nothing to cut).
  [[nodiscard]] bool Within(const PixelRect& r) const {
    return left >= static_cast<float>(r.x0) && right <= static_cast<float>(r.x1) &&
           top >= static_cast<float>(r.y0) && bottom <= static_cast<float>(r.y1);
  }
};

struct ClippedPolygon {
  static constexpr int kMaxCorners = 7;  // three, and one more for each side of the rectangle
  RasterVertex corner[kMaxCorners];
  int count = 0;  // fewer than three: nothing inside
};

// The part of triangle a, b, c inside `r`, its corners in the triangle's winding, every
// attribute interpolated linearly (the view is drawn without perspective).
void ClipTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                  const PixelRect& r, ClippedPolygon& out);

}  // namespace engine
