#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Framebuffer.h"
#include "platform/render/PreparedTexture.h"
#include "platform/render/Rasterizer.h"

namespace {

using engine::DepthTest;
using engine::Paint;
using engine::RasterVertex;

constexpr int kWidth = 61;
constexpr int kHeight = 47;

// Straight-alpha texels of every kind: clear, faint, half and fully opaque.
std::vector<std::uint32_t> Texels(int w, int h, bool opaque) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto k = static_cast<std::uint32_t>(x * 7 + y * 13);
      const std::uint32_t alphas[] = {255U, 255U, 0U, 10U, 128U, 255U, 200U};
      const std::uint32_t a = opaque ? 255U : alphas[k % 7U];
      out.push_back((k * 37U & 0xFFU) | (k * 91U & 0xFFU) << 8U | (k * 53U & 0xFFU) << 16U |
                    a << 24U);
    }
  }
  return out;
}

// A frame and depth buffer that already hold something: a pattern, and depths on both sides
// of the drawn quads'.
struct Target {
  engine::Framebuffer frame{kWidth, kHeight, {}};
  std::vector<float> depth;
  Target() {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const auto k = static_cast<std::uint32_t>(x * 5 + y * 3);
        frame.pixels.push_back(0xFF000000U | (k * 29U & 0xFFFFFFU));
        depth.push_back(((x / 3 + y / 2) % 3 == 0) ? 0.2F : 0.9F);
      }
    }
  }
};

// The first pixel at which two buffers differ, -1 where none does.
template <class T>
int FirstDifference(const std::vector<T>& a, const std::vector<T>& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (!(a[i] == b[i])) {
      return static_cast<int>(i);
    }
  }
  return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}

struct Placement {
  const char* name;
  float x;  // top left corner
  float y;
  float scale;  // pixels per texel
  float angle;  // radians
};

// A quad of the texture (w x h texels) as two triangles, its depth sloping across it.
void DrawQuad(engine::Rasterizer& raster, const Placement& at, int w, int h, const Paint& paint,
              bool whiteVertexColors, bool& passedOver) {
  const float c = std::cos(at.angle) * at.scale;
  const float s = std::sin(at.angle) * at.scale;
  const auto corner = [&](float u, float v) {
    const float tx = u * static_cast<float>(w);
    const float ty = (1.0F - v) * static_cast<float>(h);
    RasterVertex r;
    r.x = at.x + c * tx - s * ty;
    r.y = at.y + s * tx + c * ty;
    r.z = 0.4F + 0.01F * r.x - 0.004F * r.y;
    r.u = u;
    r.v = v;
    r.color = whiteVertexColors ? engine::Color{1.0F, 1.0F, 1.0F, 1.0F} : engine::Color{};
    return r;
  };
  const RasterVertex a = corner(0.0F, 1.0F);
  const RasterVertex b = corner(1.0F, 1.0F);
  const RasterVertex d = corner(1.0F, 0.0F);
  const RasterVertex e = corner(0.0F, 0.0F);
  passedOver = raster.DrawTriangle(a, b, d, paint) || passedOver;
  passedOver = raster.DrawTriangle(a, d, e, paint) || passedOver;
}

// Every way of drawing a run of pixels takes the same pixels, depths and answer from a
// picture as the plainest one (white vertex colours, which change no texel): whole rows of
// opaque texels one per pixel, filtered runs, tinted or not, under each depth test, drawing
// opaque pixels only or all, and clipped so that runs end on every pixel of a group of four.
TEST(Rasterizer, EveryWayOfDrawingARunGivesThePixelsOfThePlainestOne) {
  const Placement placements[] = {
      {"one texel per pixel", 5.0F, 4.0F, 1.0F, 0.0F},
      {"one per pixel, half a pixel off", 5.5F, 4.25F, 1.0F, 0.0F},
      {"just over one per pixel", 3.0F, 2.0F, 1.0004F, 0.0F},
      // A texel read twice over where the rounded position falls behind.
      {"near the limit of one per pixel", 5.4999F, 2.0F, 1.0009F, 0.0F},
      {"magnified", -4.0F, 1.0F, 2.7F, 0.0F},
      {"reduced", 8.0F, 6.0F, 0.6F, 0.0F},
      {"reduced to a smaller level", 2.0F, 3.0F, 0.4F, 0.0F},
      {"turned", 30.0F, -6.0F, 1.3F, 0.5F},
  };
  struct Clip {
    int x0, y0, x1, y1;
  };
  const Clip clips[] = {{0, 0, kWidth, kHeight}, {7, 3, 38, 40}, {9, 0, 10, kHeight}};
  const std::uint32_t tints[] = {0xFFFFFFFFU, 0xC0806040U};
  const DepthTest depths[] = {DepthTest::None, DepthTest::NearerOrEqual, DepthTest::Nearer};
  const int w = 31;
  const int h = 23;
  for (const bool opaque : {true, false}) {
    engine::PreparedTexture texture;
    const std::vector<std::uint32_t> texels = Texels(w, h, opaque);
    texture.Build(w, h, texels.data());
    for (const Placement& at : placements) {
      for (const Clip& clip : clips) {
        for (const std::uint32_t tint : tints) {
          for (const DepthTest depth : depths) {
            for (const bool opaqueOnly : {false, true}) {
              SCOPED_TRACE(std::string(opaque ? "opaque, " : "see-through, ") + at.name +
                           ", clip from column " + std::to_string(clip.x0) + ", tint " +
                           std::to_string(tint) + ", depth test " +
                           std::to_string(static_cast<int>(depth)) +
                           (opaqueOnly ? ", opaque pixels only" : ""));
              Paint paint;
              paint.texture = &texture;
              paint.tint = tint;
              paint.depth = depth;
              paint.opaqueOnly = opaqueOnly;
              // A first opaque pass of the same quad in other colours, as a solid piece has,
              // so that depths tie too.
              Paint first = paint;
              first.tint = 0xFF3060A0U;
              first.depth = DepthTest::NearerOrEqual;
              first.opaqueOnly = true;
              Target drawn;
              Target plain;
              bool drawnPassed = false;
              bool plainPassed = false;
              for (Target* t : {&drawn, &plain}) {
                engine::Rasterizer raster(t->frame, t->depth.data(), clip.y0, clip.y1, clip.x0,
                                          clip.x1);
                const bool white = t == &plain;
                Paint firstHere = first;
                Paint paintHere = paint;
                firstHere.vertexColors = white;
                paintHere.vertexColors = white;
                bool ignored = false;
                bool& passed = white ? plainPassed : drawnPassed;
                DrawQuad(raster, at, w, h, firstHere, white, ignored);
                DrawQuad(raster, at, w, h, paintHere, white, passed);
              }
              EXPECT_EQ(FirstDifference(drawn.frame.pixels, plain.frame.pixels), -1);
              EXPECT_EQ(FirstDifference(drawn.depth, plain.depth), -1);
              EXPECT_EQ(drawnPassed, plainPassed);
            }
          }
        }
      }
    }
  }
}

}  // namespace
