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
    partial.Draw(game.scene());
    drawn += partial.drawnPixels();
    drawnInPart += partial.drawnPixels() < view ? 1 : 0;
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
  // Most frames were drawn in part (or not at all), and far less than all of it was drawn
  // again.
  EXPECT_GT(drawnInPart, frames / 2);
  EXPECT_LT(static_cast<double>(drawn), 0.5 * static_cast<double>(view) * frames);
  std::printf("%d frames, %d drawn in part, %.1f %% of the view drawn a frame\n", frames,
              drawnInPart, 100.0 * static_cast<double>(drawn) / static_cast<double>(view * frames));
}

TEST(PartialRedraw, InPlayOnlyTheClockBarAndASelectedTileAreDrawnAgain) {
  GameDriver game;
  engine::SoftwareRenderer renderer(*game.runtime().svc().resources);
  game.StartLevelFromSelect(1);
  game.WaitForCountdown();
  const double view = static_cast<double>(renderer.frame().width) * renderer.frame().height;
  renderer.Draw(game.scene());
  // The bar's fill shrinks a little every frame, but its edge passes a pixel's centre only now
  // and then: only then is anything drawn again, one narrow rectangle at the view's left edge.
  int fresh = 0;
  for (int i = 0; i < 60; ++i) {
    game.Frames(1);
    if (!renderer.Draw(game.scene())) {
      EXPECT_EQ(renderer.drawnPixels(), 0);
      continue;
    }
    ++fresh;
    ASSERT_EQ(renderer.damage().count(), 1);
    const engine::PixelRect bar = renderer.damage().rect(0);
    EXPECT_LT(bar.x1, renderer.frame().width / 8);
    EXPECT_LT(static_cast<double>(renderer.damage().area()), 0.03 * view);
  }
  EXPECT_GE(fresh, 1);
  EXPECT_LE(fresh, 20);
  // A selected tile pulses far from the bar: a rectangle around the tile alone, and a second
  // one in the frames that move the bar's edge past a pixel centre.
  const auto pair = FindPair(BoardView::Of(GameDriver::board()));
  ASSERT_TRUE(pair.has_value());
  ASSERT_TRUE(game.Press(pair->first.r, pair->first.c));
  game.Frames(10);
  renderer.Draw(game.scene());
  for (int i = 0; i < 10; ++i) {
    game.Frames(1);
    ASSERT_TRUE(renderer.Draw(game.scene())) << "the pulse changes the tile's pixels";
    const engine::Damage& damage = renderer.damage();
    ASSERT_GE(damage.count(), 1);
    ASSERT_LE(damage.count(), 2);
    int atTile = 0;
    for (int r = 0; r < damage.count(); ++r) {
      atTile += damage.rect(r).x1 >= renderer.frame().width / 8 ? 1 : 0;
    }
    EXPECT_EQ(atTile, 1);
    EXPECT_LT(static_cast<double>(damage.area()), 0.05 * view);
  }
}

}  // namespace
