// The mixer and the clip loader: short clips at any rate stay inside their samples, and clips
// that cannot play are refused once, with one log line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/services/AssetFile.h"
#include "platform/services/Audio.h"
#include "platform/services/Resources.h"
#include "support/LogApp.h"

namespace fs = std::filesystem;

namespace {

struct MixCase {
  std::size_t samples;
  int clipRate;
  int outRate;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
// parameter when a case fails.
void PrintTo(const MixCase& c, std::ostream* os) {
  *os << c.samples << " samples at " << c.clipRate << " Hz into " << c.outRate << " Hz";
}

class ShortLoopTest : public ::testing::TestWithParam<MixCase> {};

// The samples are distinct and none is zero, so an exact match ties an output value to the clip: a
// blend of two samples or an untouched zero would fail. The source keeps its default volume, which
// therefore has to leave samples unscaled.
TEST_P(ShortLoopTest, ReadsOnlyTheClipsOwnSamples) {
  const MixCase& c = GetParam();
  engine::AudioClip clip;
  clip.sampleRate = c.clipRate;
  for (std::size_t i = 0; i < c.samples; ++i) {
    clip.samples.push_back(0.25F * static_cast<float>(i + 1));
  }
  engine::AudioSource source;
  source.setClip(&clip);
  source.setLoop(true);
  source.Play();
  std::vector<float> out(4096, 0.0F);
  source.MixInto(out.data(), static_cast<int>(out.size()), c.outRate);
  for (const float v : out) {
    EXPECT_NE(std::find(clip.samples.begin(), clip.samples.end(), v), clip.samples.end()) << v;
  }
  EXPECT_TRUE(source.isPlaying());
  source.Advance(1000.0, c.outRate);
  EXPECT_TRUE(source.isPlaying());
}

// At 192000 Hz into 8000 Hz each output sample moves 24 clip samples on, twelve times round a
// two-sample clip, so subtracting the length once would not bring the position back inside. At
// 8000 Hz into 44100 Hz the step is about 0.18 and samples repeat instead.
INSTANTIATE_TEST_SUITE_P(Table, ShortLoopTest,
                         ::testing::Values(MixCase{2, 192000, 8000}, MixCase{1, 192000, 44100},
                                           MixCase{3, 96000, 44100}, MixCase{5, 8000, 44100}));

TEST(AudioSourceTest, ClipAtARateOutsideTheRangeStaysSilent) {
  // Zero and a negative rate, then the values just outside each end of the range.
  for (const int rate : {0, -5, 7999, 192001}) {
    engine::AudioClip clip;
    clip.sampleRate = rate;
    clip.samples = {0.5F, 0.5F};
    engine::AudioSource source;
    source.setClip(&clip);
    source.setLoop(true);
    source.Play();
    std::vector<float> out(256, 0.0F);
    source.MixInto(out.data(), static_cast<int>(out.size()), 44100);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0.0F), 256) << rate;
  }
}

// Small Ogg Vorbis files made with oggenc: silence written at the rates their names give, and a
// stereo tone whose right channel is the left one negated.
const fs::path kOggDir = fs::path(TESSIT_SOURCE_DIR) / "tests" / "platform" / "ogg";

// Uses EXPECT because ASSERT returns without a value, which a function with a result cannot do.
// After a failed read the caller still gets the vector, and the test is already marked as failed.
std::vector<unsigned char> Bytes(const fs::path& path) {
  std::vector<unsigned char> out;
  EXPECT_EQ(engine::ReadAssetFile(path.string(), out), engine::AssetRead::Read) << path;
  return out;
}

class ClipLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("tessit-clips");
    ASSERT_FALSE(dir_.empty());
    fs::create_directory(dir_ / "sounds");
  }
  void TearDown() override {
    // The error_code overload reports a failed removal through ec instead of throwing out of the
    // teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(ClipLoadTest, RatesFrom8000To192000WithSamplesLoadAndOthersLogOneLineEach) {
  struct Case {
    const char* file;
    int rate;  // 0: refused
  };
  const std::vector<Case> cases = {
      {"rate7999.ogg", 0},   {"rate8000.ogg", 8000}, {"rate192000.ogg", 192000},
      {"rate192001.ogg", 0}, {"text.ogg", 0},        {"cut.ogg", 0},
      {"empty.ogg", 0}};
  for (const char* name : {"rate7999.ogg", "rate8000.ogg", "rate192000.ogg", "rate192001.ogg"}) {
    fs::copy_file(kOggDir / name, dir_ / "sounds" / name);
  }
  std::ofstream(dir_ / "sounds" / "text.ogg") << "not a sound at all";
  const std::vector<unsigned char> whole = Bytes(kOggDir / "rate8000.ogg");
  // Keeps the first 100 bytes of a good file, so the start is genuine and the rest is gone.
  std::ofstream(dir_ / "sounds" / "cut.ogg", std::ios::binary)
      .write(reinterpret_cast<const char*>(whole.data()), 100);
  std::ofstream(dir_ / "sounds" / "empty.ogg").flush();
  // The runtime is given a pointer to this, so it is declared first and destroyed after the
  // runtime.
  LogApp app;
  engine::Runtime::Config config;
  config.assetsDir = dir_.string();
  config.app = &app;
  engine::Runtime runtime(config);
  engine::Resources& resources = *runtime.svc().resources;
  // The second pass asks for the same names again: a refusal that was not remembered would log
  // another line and break the count of six below.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      const engine::AudioClip* clip = resources.LoadClip(std::string("sounds/") + c.file);
      EXPECT_EQ(clip != nullptr, c.rate != 0) << c.file;
      if (clip != nullptr) {
        EXPECT_EQ(clip->sampleRate, c.rate);
        EXPECT_TRUE(clip->playable());
      }
    }
    EXPECT_EQ(resources.LoadClip("sounds/missing.ogg"), nullptr);
  }
  // One line for each of the five refused files and the missing one, on the first load only.
  ASSERT_EQ(app.lines.size(), 6U);
  // In load order: the refused cases as listed, then the missing file, which is asked for after
  // them.
  const std::vector<std::string> expected = {"rate7999.ogg: sample rate outside 8000 to 192000 Hz",
                                             "rate192001.ogg: sample rate outside",
                                             "text.ogg: not an Ogg Vorbis file",
                                             "cut.ogg: not an Ogg Vorbis file",
                                             "empty.ogg: not an Ogg Vorbis file",
                                             "missing.ogg: missing"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NE(app.lines[i].find(expected[i]), std::string::npos) << app.lines[i];
  }
}

TEST(OggDecoderTest, ChannelsAreMixedDownToMono) {
  // Left plus right cancels, so the mix is near zero, while one channel taken alone would fail.
  // The 0.02 leaves room for lossy coding, and 2205 samples at 44100 Hz are 0.05 seconds.
  const auto clip = engine::DecodeOgg(Bytes(kOggDir / "opposed-stereo.ogg"));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->sampleRate, 44100);
  EXPECT_EQ(clip->samples.size(), 2205U);
  for (const float v : clip->samples) {
    ASSERT_LT(std::abs(v), 0.02F);  // each channel alone peaks near 0.25
  }
}

// The music decoded a few hundred samples a step, as the page spreads it over frames, is the
// clip decoded at once, and both hold the 20 seconds the generator wrote.
TEST(OggDecoderTest, DecodingInStepsGivesTheSameSamplesAsAtOnce) {
  const std::vector<unsigned char> bytes =
      Bytes(fs::path(TESSIT_ASSETS_DIR) / "sounds" / "music.ogg");
  const auto whole = engine::DecodeOgg(bytes);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->samples.size(), 20U * 44100U);
  engine::OggDecoder decoder;
  ASSERT_TRUE(decoder.Open(bytes));
  int steps = 0;
  // Step returns true while there is more to decode. At exactly 300 samples a step the clip's
  // 882000 would take 2940 steps, so the bound of 100 below is a loose one.
  while (decoder.Step(300)) {
    ++steps;
  }
  EXPECT_GT(steps, 100);
  const auto stepped = decoder.Finish();
  ASSERT_NE(stepped, nullptr);
  EXPECT_EQ(stepped->samples, whole->samples);
  EXPECT_EQ(stepped->sampleRate, 44100);
}

}  // namespace
