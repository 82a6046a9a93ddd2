// The GPU renderer's window picture: the view whole and centred, the bars around it filled
// with the view blurred and dimmed, as the software path fills them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "e2e/GameDriver.h"
#include "gl/GlContext.h"
#include "platform/core/RuntimeConfig.h"
#include "platform/render/Backdrop.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/Letterbox.h"
#include "platform/render/gl/GlRenderer.h"

namespace {

constexpr int kWindow = 64;  // the test context's window is 64 x 64

int Sum(std::uint32_t p) {
  return static_cast<int>((p & 0xFFU) + ((p >> 8U) & 0xFFU) + ((p >> 16U) & 0xFFU));
}

using GlBackdrop = GlTest;

// Also with the view drawn at the size the window shows it (a phone's page), where the view and
// the bars are copied into the window rather than drawn.
TEST_F(GlBackdrop, BarsShowTheViewDimmedAndTheViewStaysWholeAndCentred) {
  std::string why;
  GameDriver game;
  game.Frames(60);  // the home screen
  const engine::GlApi& api = context_->gl();
  // A square window and a landscape one (the lower 40 rows of the window); the square one
  // again with the view at its own size there.
  for (const auto& [height, atOwnSize] : {std::pair{kWindow, false}, std::pair{40, false},
                                          std::pair{kWindow, true}}) {
    SCOPED_TRACE(std::to_string(height) + (atOwnSize ? ", the view at its own size" : ""));
    engine::GlRenderer gl(*game.runtime().svc().resources, context_->gl());
    ASSERT_TRUE(gl.Init(&why)) << why;
    if (atOwnSize) {
      const engine::Letterbox own =
          engine::Letterbox::Fit(engine::runtimeConfig().viewWidth,
                                 engine::runtimeConfig().viewHeight, kWindow, height);
      gl.SetResolution(own.width, own.height);
    }
    gl.Draw(game.scene());
    engine::Framebuffer view;
    gl.ReadPixels(view);
    // Nothing left in the window by the shape before.
    api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    api.ClearColor(0.0F, 0.0F, 0.0F, 1.0F);
    api.Clear(GL_COLOR_BUFFER_BIT);
    gl.Present(kWindow, height);
    std::vector<std::uint32_t> shown(static_cast<std::size_t>(kWindow) * height);
    api.PixelStorei(GL_PACK_ALIGNMENT, 1);
    api.ReadPixels(0, 0, kWindow, height, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
    const engine::Letterbox fit = engine::Letterbox::Fit(view.width, view.height, kWindow, height);
    ASSERT_GT(fit.x, 1);
    // Mean brightness of window columns [x0, x1).
    auto mean = [&](int x0, int x1) {
      double sum = 0.0;
      for (int y = 0; y < height; ++y) {
        for (int x = x0; x < x1; ++x) {
          sum += Sum(shown[static_cast<std::size_t>(y * kWindow + x)]);
        }
      }
      return sum / ((x1 - x0) * height);
    };
    double viewMean = 0.0;
    for (const std::uint32_t p : view.pixels) {
      viewMean += Sum(p);
    }
    viewMean /= static_cast<double>(view.pixels.size());
    // The view shows at its own brightness; the bars at a part of it, never black.
    const double inside = mean(fit.x + 1, fit.x + fit.width - 1);
    const double bars = mean(0, fit.x);
    EXPECT_NEAR(inside, viewMean, viewMean * 0.2);
    EXPECT_GT(bars, viewMean * engine::backdrop::kDim * 0.6);
    EXPECT_LT(bars, viewMean * engine::backdrop::kDim * 1.4);
  }
}

}  // namespace
