// The GPU renderer against the software one on the game's own frames: home, level select, a
// level in play with a selection, a hint, the link line and a burst, the pause, win and lost
// panels and a fade. Both draw the same draw list; they may differ only by filtering and
// rounding, within a stated tolerance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ads/UtilsAndroid.h"
#include "e2e/GameDriver.h"
#include "e2e/PairSolver.h"
#include "e2e/Play.h"
#include "gl/GlContext.h"
#include "gl/PictureDifference.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/services/Resources.h"
#include "screens/LostScript.h"
#include "screens/PauseScript.h"

namespace {

class GlRendererTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    game_ = std::make_unique<GameDriver>();
    software_ = std::make_unique<engine::SoftwareRenderer>(*game_->runtime().svc().resources);
    gl_ = std::make_unique<engine::GlRenderer>(*game_->runtime().svc().resources, context_->gl());
    ASSERT_TRUE(gl_->Init(&why_)) << why_;
  }
  void TearDown() override {
    gl_.reset();
    software_.reset();
    game_.reset();
  }

  // Draws the current frame with both renderers and compares them; on failure the three
  // pictures are written beside the build for a look.
  void Check(const std::string& name) {
    SCOPED_TRACE(name);
    software_->Draw(game_->scene());
    gl_->Draw(game_->scene());
    engine::Framebuffer picture;
    gl_->ReadPixels(picture);
    std::vector<std::uint32_t> map;
    const Difference d = Compare(software_->frame(), picture, &map);
    RecordProperty(name + "_mean", std::to_string(d.mean));
    RecordProperty(name + "_far", std::to_string(d.shareFarOff));
    EXPECT_LE(d.mean, kMaxMeanDifference);
    EXPECT_LE(d.shareFarOff, kMaxShareFarOff);
    if (d.mean > kMaxMeanDifference || d.shareFarOff > kMaxShareFarOff ||
        std::getenv("TESSIT_GL_PICTURES") != nullptr) {
      const std::string base = std::string(TESSIT_BINARY_DIR) + "/gl_" + name;
      engine::WritePng(base + "_software.png", picture.width, picture.height,
                       software_->frame().pixels.data());
      engine::WritePng(base + "_gl.png", picture.width, picture.height, picture.pixels.data());
      engine::WritePng(base + "_difference.png", picture.width, picture.height, map.data());
      std::printf("%s: mean %.3f, far off %.4f%%, worst %d, %d draw calls, pictures at %s_*.png\n",
                  name.c_str(), d.mean, d.shareFarOff * 100.0, d.worst, gl_->drawCalls(),
                  base.c_str());
    }
    // The whole frame in few batches (a frame drawn in part draws a batch once for each
    // damaged rectangle it reaches).
    gl_->Invalidate();
    gl_->Draw(game_->scene());
    EXPECT_LE(gl_->drawCalls(), 24);
  }

  GameDriver& game() { return *game_; }
  engine::GlRenderer& gl() { return *gl_; }
  engine::SoftwareRenderer& software() { return *software_; }

 private:
  std::unique_ptr<GameDriver> game_;
  std::unique_ptr<engine::SoftwareRenderer> software_;
  std::unique_ptr<engine::GlRenderer> gl_;
};

TEST_F(GlRendererTest, DrawsTheGamesScreensLikeTheSoftwareRenderer) {
  game().Frames(60);
  Check("home");
  game().TapAndSettle("StartGameScript/StartPlayGame");
  Check("select");
  ASSERT_TRUE(game().Tap("SelectLevelScript/1"));
  game().Frames(15);
  Check("fade");
  game().Frames(GameDriver::kSettle);
  game().WaitForInput();
  Check("play");

  game().TapAndSettle("InGameScript/Find");
  Check("hint");
  const auto pair = FindPair(BoardView::Of(GameDriver::board()));
  ASSERT_TRUE(pair.has_value());
  ASSERT_TRUE(game().Press(pair->first.r, pair->first.c));
  game().Frames(6);
  Check("selection");
  ASSERT_TRUE(game().Press(pair->second.r, pair->second.c));
  game().Frames(4);
  Check("link");
  game().Frames(14);
  Check("burst");

  game().TapAndSettle("InGameScript/Pause");
  ASSERT_TRUE(GameDriver::Shown(GameDriver::canvas().pauseScript));
  Check("pause");
  game().TapAndSettle("PauseScript/UnPause");

  // The clock near its end, then out.
  ASSERT_TRUE(game().FramesUntil(
      [] { return GameDriver::timer().running && GameDriver::timer().barImage->fillAmount < 1.0F; },
      600));
  GameDriver::timer().timer = GameDriver::timer().duration - 0.05F;
  ASSERT_TRUE(
      game().FramesUntil([] { return GameDriver::Shown(GameDriver::canvas().lostScript); }, 120));
  game().Frames(60);
  Check("lost");

  game().TapAndSettle("LostScript/TryAgainButton");
  game().WaitForInput();
  ASSERT_TRUE(ClearLevel(game()));
  game().Frames(60);
  Check("win");
}

TEST_F(GlRendererTest, AStillScreenIsNotDrawnAgainAndAChangeIs) {
  game().Frames(60);
  EXPECT_TRUE(gl().Draw(game().scene()));
  EXPECT_TRUE(software().Draw(game().scene()));
  EXPECT_FALSE(gl().Draw(game().scene()));
  EXPECT_FALSE(software().Draw(game().scene()));
  game().TapAndSettle("StartGameScript/StartPlayGame");
  EXPECT_TRUE(gl().Draw(game().scene()));
  EXPECT_TRUE(software().Draw(game().scene()));
  // A label made again in place (same object, new text) counts as a change to both.
  for (const char* text : {"hello", "hallo"}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(UtilsAndroid::ShowToast(text).ok);
    EXPECT_TRUE(gl().Draw(game().scene()));
    EXPECT_TRUE(software().Draw(game().scene()));
  }
}

}  // namespace

namespace {

TEST_F(GlRendererTest, AViewDrawnAtTwiceTheSizeIsTheSamePictureSharper) {
  game().TapAndSettle("StartGameScript/StartPlayGame");
  ASSERT_TRUE(game().Tap("SelectLevelScript/1"));
  game().Frames(GameDriver::kSettle);
  game().WaitForInput();
  ASSERT_TRUE(gl().Draw(game().scene()));
  engine::Framebuffer normal;
  gl().ReadPixels(normal);

  gl().SetResolution(2 * normal.width, 2 * normal.height);
  ASSERT_TRUE(gl().Draw(game().scene())) << "a new size draws again";
  engine::Framebuffer twice;
  gl().ReadPixels(twice);
  ASSERT_EQ(twice.width, 2 * normal.width);
  ASSERT_EQ(twice.height, 2 * normal.height);
  // Each 2 x 2 block averaged back down: the same picture, board, interface and text in place.
  engine::Framebuffer down;
  down.width = normal.width;
  down.height = normal.height;
  down.pixels.resize(normal.pixels.size());
  for (int y = 0; y < down.height; ++y) {
    for (int x = 0; x < down.width; ++x) {
      std::uint32_t sum[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        const std::uint32_t p =
            twice.pixels[static_cast<std::size_t>((2 * y + k / 2) * twice.width + 2 * x + k % 2)];
        for (int c = 0; c < 4; ++c) {
          sum[c] += (p >> (8U * static_cast<unsigned>(c))) & 0xFFU;
        }
      }
      std::uint32_t out = 0;
      for (int c = 0; c < 4; ++c) {
        out |= ((sum[c] + 2U) / 4U) << (8U * static_cast<unsigned>(c));
      }
      down.pixels[static_cast<std::size_t>(y * down.width + x)] = out;
    }
  }
  // Edges and glyphs drawn over four times the pixels differ where they cut through a pixel;
  // anything drawn out of place would differ by far more.
  const Difference d = Compare(normal, down, nullptr);
  EXPECT_LE(d.mean, 2.5);
  EXPECT_LE(d.shareFarOff, 0.05);

  gl().SetResolution(normal.width, normal.height);
  ASSERT_TRUE(gl().Draw(game().scene()));
  engine::Framebuffer again;
  gl().ReadPixels(again);
  EXPECT_EQ(again.pixels, normal.pixels) << "back at the view's size, the same picture";
}

}  // namespace
