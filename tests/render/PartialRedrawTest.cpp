// A frame drawn again only where it changed is the frame drawn in full: the game's moving
// screens, every frame drawn by a renderer that keeps its last frame and by one made to draw
// everything, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/render/SoftwareRenderer.h"
#include "platform/services/Resources.h"
#include "render/ScriptedFrames.h"

namespace {

TEST(PartialRedraw, DrawsEveryFrameAsAFullRedrawDoes) {
  GameDriver game;
  engine::Resources& resources = *game.runtime().svc().resources;
  engine::SoftwareRenderer partial(resources);
  engine::SoftwareRenderer full(resources);
  const std::int64_t view = static_cast<std::int64_t>(full.frame().width) * full.frame().height;
  int frames = 0;
  int drawnInPart = 0;
  std::int64_t drawn = 0;
  bool failed = false;  // the first wrong frame says enough
  PlayScriptedFrames(game, [&](const char* part) {
    if (failed) {
      return;
    }
    full.Invalidate();
    ASSERT_TRUE(full.Draw(game.scene()));
    ++frames;
    if (partial.Draw(game.scene())) {
      drawn += partial.drawnPixels();
      drawnInPart += partial.drawnPixels() < view ? 1 : 0;
    }
    const auto& a = partial.frame().pixels;
    const auto& b = full.frame().pixels;
    if (a != b) {
      std::size_t first = 0;
      while (a[first] == b[first]) {
        ++first;
      }
      const std::string base = std::string(TESSIT_BINARY_DIR) + "/partial_redraw";
      engine::WritePng(base + "_partial.png", partial.frame().width, partial.frame().height,
                       a.data());
      engine::WritePng(base + "_full.png", full.frame().width, full.frame().height, b.data());
      failed = true;
      FAIL() << part << ", frame " << frames << ": first difference at x "
             << first % static_cast<std::size_t>(full.frame().width) << ", y "
             << first / static_cast<std::size_t>(full.frame().width) << " (pictures at " << base
             << "_*.png)";
    }
  });
  // Most frames were drawn in part, and far less than all of it was drawn again.
  EXPECT_GT(drawnInPart, frames / 2);
  EXPECT_LT(static_cast<double>(drawn), 0.5 * static_cast<double>(view) * frames);
  std::printf("%d frames, %d drawn in part, %.1f %% of the view drawn a frame\n", frames,
              drawnInPart, 100.0 * static_cast<double>(drawn) / static_cast<double>(view * frames));
}

}  // namespace
