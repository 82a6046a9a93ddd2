// Pictures from the assets folder: a picture that cannot be decoded keeps its place, and
// every missing or broken file is named once in the log.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/services/AssetFile.h"
#include "platform/services/Resources.h"
#include "support/LogApp.h"

namespace fs = std::filesystem;

namespace {

class PictureLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("tessit-pictures");
    ASSERT_FALSE(dir_.empty());
    fs::create_directory(dir_ / "Images");
    fs::create_directory(dir_ / "ui");
    config_.assetsDir = dir_.string();
    config_.app = &app_;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Face(const std::string& name, std::uint32_t colour) const {
    const std::vector<std::uint32_t> pixels(4 * 4, colour);
    ASSERT_TRUE(engine::WritePng((dir_ / "Images" / name).string(), 4, 4, pixels.data()));
  }

  fs::path dir_;
  LogApp app_;
  engine::Runtime::Config config_;
};

TEST_F(PictureLoadTest, UndecodableFaceKeepsItsPlaceAsAPlaceholder) {
  Face("face1.png", 0xFF0000FFU);
  std::ofstream(dir_ / "Images" / "face2.png") << "not a picture";
  Face("face3.png", 0xFF00FF00U);
  engine::Runtime runtime(config_);
  engine::Resources& resources = *runtime.svc().resources;
  const auto& faces = resources.LoadAll("Images");
  ASSERT_EQ(faces.size(), 3U);
  EXPECT_EQ(faces[0]->pixels[0], 0xFF0000FFU);
  EXPECT_EQ(faces[1]->name, "placeholder");
  EXPECT_EQ(faces[1]->pixels[0], 0xFFFF00FFU);
  EXPECT_EQ(faces[2]->pixels[0], 0xFF00FF00U);
  EXPECT_EQ(resources.Undecodable("Images"), (std::vector<std::string>{"Images/face2.png"}));
  ASSERT_EQ(app_.lines.size(), 1U);
  EXPECT_NE(app_.lines[0].find("cannot decode"), std::string::npos) << app_.lines[0];
  EXPECT_NE(app_.lines[0].find("face2.png"), std::string::npos) << app_.lines[0];
}

TEST_F(PictureLoadTest, MissingInterfacePictureLogsOneLine) {
  engine::Runtime runtime(config_);
  engine::Resources& resources = *runtime.svc().resources;
  EXPECT_EQ(resources.LoadTexture("ui/button.png"), nullptr);
  EXPECT_EQ(resources.LoadTexture("ui/button.png"), nullptr);
  ASSERT_EQ(app_.lines.size(), 1U);
  EXPECT_NE(app_.lines[0].find("missing"), std::string::npos) << app_.lines[0];
  EXPECT_NE(app_.lines[0].find("ui/button.png"), std::string::npos) << app_.lines[0];
}

// A picture of more than 4096 pixels a side is refused before it is decoded (a 16384 x 16384
// face would take gigabytes), and so is any file over the asset size limit.
TEST_F(PictureLoadTest, OversizedPicturesAreRefusedBeforeDecoding) {
  const fs::path tall = dir_ / "ui" / "tall.png";
  const fs::path huge = dir_ / "ui" / "huge.png";
  const fs::path heavy = dir_ / "ui" / "heavy.png";
  const std::vector<std::uint32_t> pixels(4 * 4, 0xFF336699U);
  for (const fs::path& file : {tall, huge, heavy}) {
    ASSERT_TRUE(engine::WritePng(file.string(), 4, 4, pixels.data()));
  }
  // The header's width and height (big-endian, after the signature and the chunk's length
  // and type): stb does not check the chunk's checksum.
  const auto setSize = [](const fs::path& file, std::uint32_t w, std::uint32_t h) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(16);
    for (const std::uint32_t v : {w, h}) {
      for (int shift = 24; shift >= 0; shift -= 8) {
        f.put(static_cast<char>((v >> static_cast<unsigned>(shift)) & 0xFFU));
      }
    }
  };
  setSize(tall, 4, 4097);
  setSize(huge, 16384, 16384);
  fs::resize_file(heavy, engine::kMaxAssetBytes + 1);  // a valid picture with a long tail
  engine::Runtime runtime(config_);
  engine::Resources& resources = *runtime.svc().resources;
  struct Case {
    const char* rel;
    std::string said;
  };
  for (const Case& c : {Case{"ui/tall.png", "4 x 4097 is larger than 4096 x 4096"},
                        Case{"ui/huge.png", "16384 x 16384 is larger than 4096 x 4096"},
                        Case{"ui/heavy.png", "larger than 8 MiB"}}) {
    app_.lines.clear();
    EXPECT_EQ(resources.LoadTexture(c.rel), nullptr) << c.rel;
    ASSERT_EQ(app_.lines.size(), 1U) << c.rel;
    EXPECT_NE(app_.lines[0].find((dir_ / c.rel).string() + ": " + c.said), std::string::npos)
        << app_.lines[0];
  }
  // 4096 a side is still a picture.
  std::vector<std::uint32_t> side(4096, 0xFF00FF00U);
  ASSERT_TRUE(engine::WritePng((dir_ / "ui" / "wide.png").string(), 4096, 1, side.data()));
  const engine::Texture* wide = resources.LoadTexture("ui/wide.png");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->width, 4096);
}

}  // namespace
