// The GPU renderer drawing again only where a frame changed against the same renderer drawing
// every frame in full, on the game's moving screens: within the tolerance that holds between
// the two renderers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gl/GlContext.h"
#include "gl/PictureDifference.h"
#include "platform/core/RuntimeConfig.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/Letterbox.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/services/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Render.h"
#include "platform/ui/Ui.h"
#include "render/ScriptedFrames.h"

namespace {

using GlPartialRedraw = GlTest;

TEST_F(GlPartialRedraw, DrawsEveryFrameAsAFullRedrawDoes) {
  std::string why;
  GameDriver game;
  engine::Resources& resources = *game.runtime().svc().resources;
  engine::GlRenderer partial(resources, context_->gl());
  engine::GlRenderer full(resources, context_->gl());
  ASSERT_TRUE(partial.Init(&why)) << why;
  ASSERT_TRUE(full.Init(&why)) << why;
  const std::int64_t view = static_cast<std::int64_t>(engine::runtimeConfig().viewWidth) *
                            engine::runtimeConfig().viewHeight;
  engine::Framebuffer a;
  engine::Framebuffer b;
  int frames = 0;
  int drawnInPart = 0;
  double worstMean = 0.0;
  bool failed = false;  // the first wrong frame says enough
  PlayScriptedFrames(game, [&](const char* part) {
    if (failed) {
      return;
    }
    full.Invalidate();
    ASSERT_TRUE(full.Draw(game.scene()));
    ++frames;
    if (partial.Draw(game.scene())) {
      drawnInPart += partial.drawnPixels() < view ? 1 : 0;
    }
    partial.ReadPixels(a);
    full.ReadPixels(b);
    const Difference d = Compare(a, b, nullptr);
    worstMean = std::max(worstMean, d.mean);
    failed = !d.withinTolerance();
    ASSERT_TRUE(d.withinTolerance()) << part << ", frame " << frames << ": mean " << d.mean
                                     << ", far off " << d.shareFarOff << ", worst " << d.worst;
  });
  EXPECT_GT(drawnInPart, frames / 2);
  std::printf("%d frames, %d drawn in part, worst mean difference %.4f\n", frames, drawnInPart,
              worstMean);
}

// A window that keeps its pixels gets only what changed since the last Present: each frame it
// must show what a Present of the whole view shows, pixel for pixel, bars included. Shown in
// the test window's corner at three shapes: bars beside the view, above and below it as on a
// phone, and the phone's view drawn at the size the window shows it (copied, not scaled),
// where the window must show the view's own pixels.
TEST_F(GlPartialRedraw, PresentsInPartWhatAWholePresentShows) {
  std::string why;
  constexpr int kWindow = 64;  // the test context's window is 64 x 64
  const struct {
    int width;
    int height;
    bool atOwnSize;
  } shapes[] = {{kWindow, kWindow, false}, {30, kWindow, false}, {kWindow, 50, true}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height) +
                 (shape.atOwnSize ? ", the view at its own size" : ""));
    GameDriver game;
    engine::GlRenderer gl(*game.runtime().svc().resources, context_->gl());
    ASSERT_TRUE(gl.Init(&why)) << why;
    const engine::GlApi& api = context_->gl();
    const auto read = [&](std::vector<std::uint32_t>& out) {
      out.resize(static_cast<std::size_t>(kWindow) * kWindow);
      api.PixelStorei(GL_PACK_ALIGNMENT, 4);
      api.ReadPixels(0, 0, kWindow, kWindow, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    };
    engine::Letterbox fit =
        engine::Letterbox::Fit(engine::runtimeConfig().viewWidth,
                               engine::runtimeConfig().viewHeight, shape.width, shape.height);
    if (shape.atOwnSize) {
      gl.SetResolution(fit.width, fit.height);
      fit = engine::Letterbox::Fit(fit.width, fit.height, shape.width, shape.height);
    }
    const std::int64_t fitArea = static_cast<std::int64_t>(fit.width) * fit.height;
    std::vector<std::uint32_t> inPart;
    std::vector<std::uint32_t> whole;
    engine::Framebuffer view;
    int frames = 0;
    int presentedInPart = 0;
    int barsKept = 0;  // frames that left every bar as it was
    bool failed = false;
    PlayScriptedFrames(game, [&](const char* part) {
      if (failed || !gl.Draw(game.scene())) {
        return;
      }
      ++frames;
      gl.setKeepsWindow(true);
      gl.Present(shape.width, shape.height);
      presentedInPart += gl.presentedPixels() < fitArea ? 1 : 0;
      barsKept += gl.barPixels() == 0 ? 1 : 0;
      read(inPart);
      if (shape.atOwnSize) {
        // Window rows run bottom to top, the view's top to bottom; the colour alone counts.
        gl.ReadPixels(view);
        for (int y = 0; y < view.height && !failed; ++y) {
          for (int x = 0; x < view.width && !failed; ++x) {
            const std::uint32_t want = view.pixels[static_cast<std::size_t>(y * view.width + x)];
            const std::uint32_t got = inPart[static_cast<std::size_t>(
                (fit.bottom() + view.height - 1 - y) * kWindow + fit.x + x)];
            failed = ((want ^ got) & 0x00FFFFFFU) != 0;
            ASSERT_FALSE(failed) << part << ", frame " << frames << ": view pixel " << x << ", "
                                 << y;
          }
        }
      }
      gl.setKeepsWindow(false);
      gl.Present(shape.width, shape.height);
      read(whole);
      failed = inPart != whole;
      ASSERT_FALSE(failed) << part << ", frame " << frames;
    });
    EXPECT_GT(presentedInPart, frames / 4);
    EXPECT_GT(barsKept, 0);
    std::printf("%d x %d: %d frames, %d presented in part, %d with the bars kept\n", shape.width,
                shape.height, frames, presentedInPart, barsKept);
  }
}

// A page starts its renderer in steps: shaders handed over first, checked later, then one
// kind of draw call warmed up per task. None of it may show: the first frame comes out as a
// renderer started at once draws it.
TEST_F(GlPartialRedraw, ARendererStartedInStepsDrawsItsFirstFrameAsOneStartedAtOnce) {
  std::string why;
  GameDriver game;
  engine::Resources& resources = *game.runtime().svc().resources;
  engine::GlRenderer stepped(resources, context_->gl());
  engine::GlRenderer plain(resources, context_->gl());
  stepped.BeginInit();
  ASSERT_TRUE(stepped.Init(&why)) << why;
  ASSERT_TRUE(plain.Init(&why)) << why;
  int steps = 1;
  while (stepped.WarmUp()) {
    ASSERT_LT(++steps, 100) << "the warming up never ends";
  }
  EXPECT_GT(steps, 1);
  EXPECT_FALSE(stepped.WarmUp()) << "warmed up again";
  bool compared = false;
  PlayScriptedFrames(game, [&](const char* part) {
    if (compared) {
      return;
    }
    compared = true;
    ASSERT_TRUE(stepped.Draw(game.scene()));
    ASSERT_TRUE(plain.Draw(game.scene()));
    engine::Framebuffer a;
    engine::Framebuffer b;
    stepped.ReadPixels(a);
    plain.ReadPixels(b);
    const Difference d = Compare(a, b, nullptr);
    EXPECT_EQ(d.worst, 0) << part << ": mean " << d.mean << ", far off " << d.shareFarOff;
  });
  EXPECT_TRUE(compared);
}

TEST_F(GlPartialRedraw, AFrameThatDrawsTheSamePixelsAgainIsNotNew) {
  std::string why;
  GameDriver game;
  engine::GlRenderer gl(*game.runtime().svc().resources, context_->gl());
  ASSERT_TRUE(gl.Init(&why)) << why;
  gl.setComparesPixels(true);
  game.StartLevelFromSelect(1);
  game.WaitForCountdown();
  // The pause button shows a picture with no texel to see, and its tint changes every frame:
  // the list changes, no pixel does, and it is drawn again each frame. Meanwhile the clock's
  // bar shrinks by a fraction of a pixel a frame, so only now and then does a pixel change: new
  // only then.
  engine::SceneObject* button = game.scene().FindByTapName("InGameScript/Pause");
  ASSERT_NE(button, nullptr);
  auto* image = button->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  auto clear = std::make_unique<engine::Texture>();
  clear->name = "nothing to see";
  clear->width = 2;
  clear->height = 2;
  clear->pixels.assign(4, 0U);
  image->sprite = game.runtime().svc().resources->Add(std::move(clear));
  gl.Draw(game.scene());
  int fresh = 0;
  for (int i = 0; i < 60; ++i) {
    image->color = i % 2 == 0 ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 1, 1};
    game.Frames(1);
    fresh += gl.Draw(game.scene()) ? 1 : 0;
    EXPECT_GT(gl.drawnPixels(), 0);
  }
  EXPECT_GE(fresh, 1);
  EXPECT_LE(fresh, 20);
  engine::GlRenderer full(*game.runtime().svc().resources, context_->gl());
  ASSERT_TRUE(full.Init(&why)) << why;
  ASSERT_TRUE(full.Draw(game.scene()));
  engine::Framebuffer a;
  engine::Framebuffer b;
  gl.ReadPixels(a);
  full.ReadPixels(b);
  EXPECT_TRUE(Compare(a, b, nullptr).withinTolerance());
}

}  // namespace
