// Both renderers sample a picture drawn smaller at the same mip level: level k from 2^k texels
// of the full picture per pixel on. A picture whose red, green and blue channels are
// checkerboards of one, two and four texels shows which level was drawn: red keeps its pattern
// at level 0 only (one level down, each 2 x 2 block averages to one grey), green down to level
// 1, blue down to level 2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "gl/GlContext.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/PreparedTexture.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/SharedLook.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/services/Resources.h"
#include "platform/ui/Ui.h"

namespace {

constexpr int kPicture = 128;

std::unique_ptr<engine::Texture> Checkers() {
  auto tex = std::make_unique<engine::Texture>();
  tex->width = kPicture;
  tex->height = kPicture;
  tex->pixels.resize(static_cast<std::size_t>(kPicture) * kPicture);
  for (int y = 0; y < kPicture; ++y) {
    for (int x = 0; x < kPicture; ++x) {
      const auto on = [&](int size) { return ((x / size + y / size) & 1) != 0 ? 255U : 0U; };
      tex->pixels[static_cast<std::size_t>(y * kPicture + x)] =
          0xFF000000U | on(1) | (on(2) << 8U) | (on(4) << 16U);
    }
  }
  return tex;
}

// The spread (standard deviation) of each channel over a square of the picture.
struct Spread {
  double channel[3] = {};
};
Spread SpreadOf(const engine::Framebuffer& f, int x0, int y0, int x1, int y1) {
  Spread s;
  for (int c = 0; c < 3; ++c) {
    double sum = 0.0;
    double squares = 0.0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const double v = (f.pixels[static_cast<std::size_t>(y * f.width + x)] >> (8 * c)) & 0xFFU;
        sum += v;
        squares += v * v;
      }
    }
    const double n = static_cast<double>((x1 - x0) * (y1 - y0));
    s.channel[c] = std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n)));
  }
  return s;
}

TEST(MipLevel, FromTwoToTheKTexelsPerPixelLevelK) {
  struct Case {
    float texelsPerPixel;
    int levels;
    int level;
  };
  const Case cases[] = {{0.5F, 8, 0}, {1.99F, 8, 0},   {2.0F, 8, 1},   {3.99F, 8, 1},
                        {4.0F, 8, 2}, {9.0F, 8, 3},    {1.0e6F, 8, 7}, {5.0F, 1, 0},
                        {NAN, 8, 0},  {INFINITY, 8, 0}};
  for (const Case& k : cases) {
    EXPECT_EQ(engine::look::MipLevel(k.texelsPerPixel, k.levels), k.level)
        << k.texelsPerPixel << " texels per pixel, " << k.levels << " levels";
  }
  // A 64 x 64 picture on a 16 x 16 pixel square: four texels per pixel, whatever the winding.
  const engine::RasterVertex a{0, 0, 0, 0, 1, {}};
  const engine::RasterVertex b{16, 0, 0, 1, 1, {}};
  const engine::RasterVertex c{16, 16, 0, 1, 0, {}};
  EXPECT_FLOAT_EQ(engine::look::TexelsPerPixel(a, b, c, 64, 64), 4.0F);
  EXPECT_FLOAT_EQ(engine::look::TexelsPerPixel(a, c, b, 64, 64), 4.0F);
}

TEST(MipLevel, BothRenderersDrawTheLevelTheRuleNames) {
  engine::Runtime runtime{{}};
  engine::Scene& scene = runtime.scene();
  engine::Resources& resources = *runtime.svc().resources;
  engine::SceneObject& canvas = scene.CreateUiObject("canvas", nullptr);
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject& element = scene.CreateUiObject("picture", &canvas.transform());
  element.AddComponent<engine::Image>().sprite = resources.Add(Checkers());
  scene.FinishBuild(canvas);

  std::string why;
  GlContext* context = GlContext::Get(&why);
  std::unique_ptr<engine::GlRenderer> gl;
  if (context != nullptr) {
    gl = std::make_unique<engine::GlRenderer>(resources, context->gl());
    ASSERT_TRUE(gl->Init(&why)) << why;
  }
  engine::SoftwareRenderer software(resources);
  // Near each step, on both sides of it.
  for (const float texelsPerPixel : {1.5F, 1.9F, 2.1F, 3.0F, 3.8F, 4.2F, 7.5F, 8.5F}) {
    SCOPED_TRACE(texelsPerPixel);
    const float size = static_cast<float>(kPicture) / texelsPerPixel;
    element.transform().setSizeDelta({size, size});
    const int level = texelsPerPixel < 2.0F ? 0 : static_cast<int>(std::log2(texelsPerPixel));
    ASSERT_EQ(engine::look::MipLevel(texelsPerPixel, 8), level);
    // Inside the square drawn at the centre of the 640 x 1136 view, clear of its edges.
    const int half = static_cast<int>(size / 2.0F) - 3;
    const auto check = [&](const engine::Framebuffer& f, const char* renderer) {
      const Spread s = SpreadOf(f, 320 - half, 568 - half, 320 + half, 568 + half);
      for (int c = 0; c < 3; ++c) {
        const bool patterned = level <= c;
        EXPECT_EQ(s.channel[c] > 10.0, patterned)
            << renderer << ": channel " << c << " spread " << s.channel[c] << " at level " << level;
        if (!patterned) {
          EXPECT_LT(s.channel[c], 2.0) << renderer << ": channel " << c;
        }
      }
    };
    software.Draw(scene);
    check(software.frame(), "software");
    if (gl) {
      gl->Draw(scene);
      engine::Framebuffer picture;
      gl->ReadPixels(picture);
      check(picture, "GL");
    }
  }
  if (!gl) {
    GTEST_SKIP() << "the software renderer only, no GL here: " << why;
  }
}

}  // namespace
