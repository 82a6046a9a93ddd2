// A triangle cut to a rectangle covers exactly the pixel centres of the triangle inside the
// rectangle, carries the triangle's own attributes at its corners, and two triangles sharing an
// edge are cut at the same points whichever way round they list it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/render/TriangleClip.h"

namespace {

using engine::ClippedPolygon;
using engine::ClipTriangle;
using engine::PixelRect;
using engine::RasterVertex;

RasterVertex At(float x, float y) {
  // Every attribute a different plane over the view, so a wrong interpolation shows.
  RasterVertex v;
  v.x = x;
  v.y = y;
  v.z = 0.25F + x * 0.001F - y * 0.002F;
  v.u = x / 64.0F;
  v.v = 1.0F - y / 32.0F;
  v.color = {x / 100.0F, y / 100.0F, 0.5F, 1.0F - x / 200.0F};
  return v;
}

// Signed area of corners a, b, c (positive when counter-clockwise in x right, y down).
float Cross(float ax, float ay, float bx, float by, float cx, float cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Whether point x, y lies inside the convex polygon, and how far from its nearest edge.
bool InsidePolygon(const RasterVertex* p, int n, float x, float y, float& margin) {
  bool anyPositive = false;
  bool anyNegative = false;
  margin = INFINITY;
  for (int i = 0; i < n; ++i) {
    const RasterVertex& a = p[i];
    const RasterVertex& b = p[(i + 1) % n];
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    if (length < 1e-6F) {
      continue;
    }
    const float side = Cross(a.x, a.y, b.x, b.y, x, y) / length;
    anyPositive = anyPositive || side > 0.0F;
    anyNegative = anyNegative || side < 0.0F;
    margin = std::min(margin, std::abs(side));
  }
  return !(anyPositive && anyNegative);
}

struct Case {
  const char* name;
  RasterVertex a, b, c;
  PixelRect r;
  int corners;  // of the cut piece
};

TEST(TriangleClip, CoversThePixelCentresOfTheTriangleInsideTheRectangle) {
  const Case cases[] = {
      {"inside", At(12, 12), At(30, 14), At(16, 28), {10, 10, 40, 40}, 3},
      {"outside", At(50, 50), At(60, 52), At(55, 60), {10, 10, 40, 40}, 0},
      {"one side across", At(5, 20), At(30, 15), At(25, 30), {10, 10, 40, 40}, 4},
      {"a corner across", At(2, 2), At(25, 5), At(5, 25), {10, 10, 40, 40}, 3},
      {"the rectangle inside", At(-100, -100), At(200, -50), At(0, 300), {10, 10, 40, 40}, 4},
      {"four sides across", At(25, -5), At(55, 45), At(-5, 45), {10, 10, 40, 40}, 6},
      {"a thin sliver", At(0, 20.2F), At(60, 20.4F), At(60, 20.9F), {10, 10, 40, 40}, 4},
      {"clockwise", At(5, 20), At(25, 30), At(30, 15), {10, 10, 40, 40}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClippedPolygon piece;
    ClipTriangle(c.a, c.b, c.c, c.r, piece);
    ASSERT_EQ(piece.count, c.corners);
    const RasterVertex tri[3] = {c.a, c.b, c.c};
    const float whole = Cross(c.a.x, c.a.y, c.b.x, c.b.y, c.c.x, c.c.y);
    for (int k = 0; k < piece.count; ++k) {
      const RasterVertex& v = piece.corner[k];
      EXPECT_TRUE(v.x >= c.r.x0 && v.x <= c.r.x1 && v.y >= c.r.y0 && v.y <= c.r.y1);
      // The triangle's own attributes where the corner lies.
      const float wa = Cross(v.x, v.y, c.b.x, c.b.y, c.c.x, c.c.y) / whole;
      const float wb = Cross(c.a.x, c.a.y, v.x, v.y, c.c.x, c.c.y) / whole;
      const float wc = 1.0F - wa - wb;
      const auto expect = [&](float got, float a, float b, float cc) {
        EXPECT_NEAR(got, wa * a + wb * b + wc * cc, 1e-4F);
      };
      expect(v.z, c.a.z, c.b.z, c.c.z);
      expect(v.u, c.a.u, c.b.u, c.c.u);
      expect(v.v, c.a.v, c.b.v, c.c.v);
      expect(v.color.r, c.a.color.r, c.b.color.r, c.c.color.r);
      expect(v.color.a, c.a.color.a, c.b.color.a, c.c.color.a);
      // In the triangle's winding.
      if (piece.count >= 3 && k >= 2) {
        const RasterVertex& p0 = piece.corner[0];
        const float turn =
            Cross(p0.x, p0.y, piece.corner[k - 1].x, piece.corner[k - 1].y, v.x, v.y);
        EXPECT_GE(turn * whole, -1e-3F);
      }
    }
    for (int y = c.r.y0 - 3; y < c.r.y1 + 3; ++y) {
      for (int x = c.r.x0 - 3; x < c.r.x1 + 3; ++x) {
        const float cx = static_cast<float>(x) + 0.5F;
        const float cy = static_cast<float>(y) + 0.5F;
        float triMargin = 0.0F;
        float pieceMargin = 0.0F;
        const bool inRect = x >= c.r.x0 && x < c.r.x1 && y >= c.r.y0 && y < c.r.y1;
        const bool want = inRect && InsidePolygon(tri, 3, cx, cy, triMargin);
        const bool got =
            piece.count >= 3 && InsidePolygon(piece.corner, piece.count, cx, cy, pieceMargin);
        if (triMargin > 1e-3F && pieceMargin > 1e-3F) {
          EXPECT_EQ(got, want) << "pixel " << x << ", " << y;
        }
      }
    }
  }
}

TEST(TriangleClip, TwoTrianglesSharingAnEdgeAreCutAtTheSamePoints) {
  // A quad split along its diagonal, the diagonal listed each way round, and a rectangle that
  // crosses the diagonal on two of its sides.
  const RasterVertex p = At(3.3F, 4.7F);
  const RasterVertex q = At(47.9F, 41.1F);
  const RasterVertex left = At(2.0F, 40.0F);
  const RasterVertex right = At(46.0F, 3.0F);
  const PixelRect r{11, 9, 31, 29};
  ClippedPolygon below;
  ClippedPolygon above;
  ClipTriangle(p, q, left, r, below);
  ClipTriangle(q, p, right, r, above);
  const auto onDiagonal = [&](const RasterVertex& v) {
    return std::abs(Cross(p.x, p.y, q.x, q.y, v.x, v.y)) < 1e-2F;
  };
  int shared = 0;
  for (int i = 0; i < below.count; ++i) {
    if (!onDiagonal(below.corner[i])) {
      continue;
    }
    bool found = false;
    for (int j = 0; j < above.count; ++j) {
      found = found || std::memcmp(&below.corner[i], &above.corner[j], sizeof(RasterVertex)) == 0;
    }
    EXPECT_TRUE(found) << "corner " << i << " at " << below.corner[i].x << ", "
                       << below.corner[i].y;
    ++shared;
  }
  EXPECT_EQ(shared, 2);
}

}  // namespace
