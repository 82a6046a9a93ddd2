/*
 * Cuts a triangle to a rectangle one side at a time, in the Sutherland-Hodgman way. ClipTriangle
 * passes the polygon through CutBy four times, and each pass reads one buffer and writes the
 * other.
 */
#include "platform/render/TriangleClip.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

enum class Side { Left, Right, Top, Bottom };

float Coordinate(const RasterVertex& v, Side side) {
  return side == Side::Left || side == Side::Right ? v.x : v.y;
}

// A point on the bound counts as inside, so an edge that only touches it loses nothing. y grows
// downwards, so the top side keeps the larger values.
bool Inside(const RasterVertex& v, Side side, float bound) {
  switch (side) {
    case Side::Left:
      return v.x >= bound;
    case Side::Right:
      return v.x <= bound;
    case Side::Top:
      return v.y >= bound;
    case Side::Bottom:
      return v.y <= bound;
  }
  return false;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Where edge p-q crosses the side's line, from its ends taken in a fixed order.
RasterVertex Cut(RasterVertex p, RasterVertex q, Side side, float bound) {
  // Without the fixed order, two triangles walking a shared edge in opposite directions could
  // round to different points.
  if (q.x < p.x || (q.x == p.x && q.y < p.y)) {
    std::swap(p, q);
  }
  const float from = Coordinate(p, side);
  // CutBy calls this just for edges with one end on each side, so the coordinates differ and the
  // divisor is not zero. From 2 to 10 with the bound at 4, t is 0.25.
  const float t = (bound - from) / (Coordinate(q, side) - from);
  RasterVertex v;
  v.x = Lerp(p.x, q.x, t);
  v.y = Lerp(p.y, q.y, t);
  v.z = Lerp(p.z, q.z, t);
  v.u = Lerp(p.u, q.u, t);
  v.v = Lerp(p.v, q.v, t);
  v.color = {Lerp(p.color.r, q.color.r, t), Lerp(p.color.g, q.color.g, t),
             Lerp(p.color.b, q.color.b, t), Lerp(p.color.a, q.color.a, t)};
  (side == Side::Left || side == Side::Right ? v.x : v.y) = bound;
  return v;
}

// One step of cutting a convex polygon by a half-plane.
int CutBy(const RasterVertex* in, int count, Side side, float bound, RasterVertex* out) {
  // `in` and `out` must be different buffers. Corners come out in walking order, which keeps the
  // winding. A convex polygon gains at most one corner per cut, so a triangle ends with at most 7;
  // an empty one skips the loop and its modulo by count.
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const RasterVertex& cur = in[i];
    const RasterVertex& next = in[(i + 1) % count];
    const bool curIn = Inside(cur, side, bound);
    const bool nextIn = Inside(next, side, bound);
    if (curIn) {
      out[n++] = cur;
    }
    if (curIn != nextIn) {
      out[n++] = Cut(cur, next, side, bound);
    }
  }
  return n;
}

}  // namespace

TriangleExtent TriangleExtent::Of(const RasterVertex& a, const RasterVertex& b,
                                  const RasterVertex& c) {
  return {std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
          std::max({a.y, b.y, c.y})};
}

void ClipTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                  const PixelRect& r, ClippedPolygon& out) {
  RasterVertex scratch[ClippedPolygon::kMaxCorners];
  out.corner[0] = a;
  out.corner[1] = b;
  out.corner[2] = c;
  int n = 3;
  // Four passes, an even number, bring the result back into out.corner.
  n = CutBy(out.corner, n, Side::Left, static_cast<float>(r.x0), scratch);
  n = CutBy(scratch, n, Side::Right, static_cast<float>(r.x1), out.corner);
  n = CutBy(out.corner, n, Side::Top, static_cast<float>(r.y0), scratch);
  n = CutBy(scratch, n, Side::Bottom, static_cast<float>(r.y1), out.corner);
  out.count = n;
}

}  // namespace engine
