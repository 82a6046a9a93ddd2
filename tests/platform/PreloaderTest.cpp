// Decoding ahead of the run in short steps: every picture and sound ends up where the run
// asks for it, decoded once, and a file that cannot be decoded is left for the run to report.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/services/AssetFile.h"
#include "platform/services/Audio.h"
#include "platform/services/Preloader.h"
#include "platform/services/Resources.h"
#include "support/LogApp.h"

namespace fs = std::filesystem;

namespace {

class PreloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("tessit-preload");
    ASSERT_FALSE(dir_.empty());
    fs::create_directory(dir_ / "ui");
    fs::create_directory(dir_ / "sounds");
    const std::vector<std::uint32_t> red(8 * 8, 0xFF0000FFU);
    ASSERT_TRUE(engine::WritePng((dir_ / "ui" / "a.png").string(), 8, 8, red.data()));
    ASSERT_TRUE(engine::WritePng((dir_ / "ui" / "b.png").string(), 8, 8, red.data()));
    std::ofstream(dir_ / "ui" / "broken.png") << "not a picture";
    std::ofstream(dir_ / "ui" / "notes.txt") << "neither picture nor sound";
    fs::copy_file(fs::path(TESSIT_ASSETS_DIR) / "sounds" / "music.ogg",
                  dir_ / "sounds" / "music.ogg");
    std::ofstream(dir_ / "sounds" / "broken.ogg") << "not a sound";
    config_.assetsDir = dir_.string();
    config_.app = &app_;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path dir_;
  LogApp app_;
  engine::Runtime::Config config_;
};

TEST_F(PreloaderTest, StepsOfNoTimeStillFinishAndTheRunGetsWhatWasDecoded) {
  engine::Runtime runtime(config_);
  engine::Resources& resources = *runtime.svc().resources;
  engine::Preloader preloader(resources, {"ui", "sounds", "missing"});
  EXPECT_EQ(preloader.files(), 5U);  // the text file is neither
  int steps = 0;
  while (preloader.Step(std::chrono::microseconds(0))) {
    ASSERT_LT(++steps, 10000);
  }
  EXPECT_TRUE(preloader.done());
  // The 20-second music alone takes many pieces.
  EXPECT_GT(steps, 50);
  // The broken picture was tried by Resources (its one line); the broken sound was left.
  ASSERT_EQ(app_.lines.size(), 1U);
  EXPECT_NE(app_.lines[0].find("broken.png"), std::string::npos) << app_.lines[0];

  const engine::Texture* a = resources.LoadTexture("ui/a.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width, 8);
  const engine::AudioClip* music = resources.LoadClip("sounds/music.ogg");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->name, "music");
  std::vector<unsigned char> bytes;
  ASSERT_EQ(engine::ReadAssetFile((dir_ / "sounds" / "music.ogg").string(), bytes),
            engine::AssetRead::Read);
  EXPECT_EQ(music->samples, engine::DecodeOgg(bytes)->samples);
  EXPECT_EQ(resources.LoadClip("sounds/broken.ogg"), nullptr);
  ASSERT_EQ(app_.lines.size(), 2U);
  EXPECT_NE(app_.lines[1].find("broken.ogg: not an Ogg Vorbis file"), std::string::npos)
      << app_.lines[1];
}

TEST_F(PreloaderTest, AGenerousBudgetTakesEverythingInOneStepButALargePictureTakesOneOfItsOwn) {
  {
    engine::Runtime runtime(config_);
    engine::Preloader preloader(*runtime.svc().resources, {"ui"});
    EXPECT_FALSE(preloader.Step(std::chrono::seconds(60)));
    EXPECT_TRUE(preloader.done());
  }
  // Noise does not compress: a file over the large size, between small ones.
  const int side = 160;
  std::vector<std::uint32_t> noise(static_cast<std::size_t>(side) * side);
  std::uint32_t x = 12345U;
  for (std::uint32_t& p : noise) {
    x = x * 1664525U + 1013904223U;
    p = x;
  }
  ASSERT_TRUE(engine::WritePng((dir_ / "ui" / "a2.png").string(), side, side, noise.data()));
  ASSERT_GE(fs::file_size(dir_ / "ui" / "a2.png"), engine::Preloader::kLargePicture);
  engine::Runtime runtime(config_);
  engine::Resources& resources = *runtime.svc().resources;
  engine::Preloader preloader(resources, {"ui"});
  EXPECT_TRUE(preloader.Step(std::chrono::seconds(60)));
  EXPECT_EQ(preloader.decoded(), 1U);  // a.png, then the large one waits for a step
  EXPECT_TRUE(preloader.Step(std::chrono::seconds(60)));
  EXPECT_EQ(preloader.decoded(), 2U);  // the large one alone
  EXPECT_FALSE(preloader.Step(std::chrono::seconds(60)));
  EXPECT_TRUE(preloader.done());
  const engine::Texture* large = resources.LoadTexture("ui/a2.png");
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->width, side);
}

}  // namespace
