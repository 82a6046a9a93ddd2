// The mixer and the clip loader: short clips at any rate stay inside their samples, and clips
// that cannot play are refused once, with one log line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/services/Audio.h"
#include "platform/services/Resources.h"

namespace fs = std::filesystem;

namespace {

struct MixCase {
  std::size_t samples;
  int clipRate;
  int outRate;
};

void PrintTo(const MixCase& c, std::ostream* os) {
  *os << c.samples << " samples at " << c.clipRate << " Hz into " << c.outRate << " Hz";
}

class ShortLoopTest : public ::testing::TestWithParam<MixCase> {};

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

INSTANTIATE_TEST_SUITE_P(Table, ShortLoopTest,
                         ::testing::Values(MixCase{2, 192000, 8000}, MixCase{1, 192000, 44100},
                                           MixCase{3, 96000, 44100}, MixCase{5, 8000, 44100}));

TEST(AudioSourceTest, ClipAtARateOutsideTheRangeStaysSilent) {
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

// A 16-bit mono PCM file: `rate` as written in the header, `frames` samples of silence.
void WriteWav(const fs::path& path, std::uint32_t rate, std::uint32_t frames) {
  std::ofstream out(path, std::ios::binary);
  const auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      out.put(static_cast<char>((v >> (8 * i)) & 0xFFU));
    }
  };
  const auto u16 = [&out](std::uint32_t v) {
    out.put(static_cast<char>(v & 0xFFU));
    out.put(static_cast<char>((v >> 8) & 0xFFU));
  };
  out << "RIFF";
  u32(36 + frames * 2);
  out << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out << "data";
  u32(frames * 2);
  for (std::uint32_t i = 0; i < frames; ++i) {
    u16(0);
  }
}

class RecordingApp : public engine::App {
 public:
  bool OpenUrl(std::string_view /*url*/) override { return false; }
  void Log(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

class ClipLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tessit-clips-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directory(dir_ / "sounds");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(ClipLoadTest, RatesFrom8000To192000WithSamplesLoadAndOthersLogOneLineEach) {
  struct Case {
    const char* file;
    std::uint32_t rate;
    std::uint32_t frames;
    bool loads;
  };
  const std::vector<Case> cases = {
      {"low.wav", 7999, 10, false},         {"lowest.wav", 8000, 10, true},
      {"highest.wav", 192000, 2, true},     {"high.wav", 192001, 10, false},
      {"huge.wav", 2147483648U, 10, false}, {"empty.wav", 44100, 0, false}};
  for (const Case& c : cases) {
    WriteWav(dir_ / "sounds" / c.file, c.rate, c.frames);
  }
  RecordingApp app;
  engine::Runtime::Config config;
  config.assetsDir = dir_.string();
  config.app = &app;
  engine::Runtime runtime(config);
  engine::Resources& resources = *runtime.svc().resources;
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      const engine::AudioClip* clip = resources.LoadClip(std::string("sounds/") + c.file);
      EXPECT_EQ(clip != nullptr, c.loads) << c.file;
      if (clip != nullptr) {
        EXPECT_EQ(clip->sampleRate, static_cast<int>(c.rate));
        EXPECT_TRUE(clip->playable());
      }
    }
    EXPECT_EQ(resources.LoadClip("sounds/missing.wav"), nullptr);
  }
  // One line for each of the four refused files and the missing one, on the first load only.
  ASSERT_EQ(app.lines.size(), 5U);
  EXPECT_NE(app.lines[0].find("low.wav: sample rate outside 8000 to 192000 Hz"), std::string::npos)
      << app.lines[0];
  EXPECT_NE(app.lines[2].find("huge.wav: sample rate outside"), std::string::npos) << app.lines[2];
  EXPECT_NE(app.lines[3].find("empty.wav: no samples"), std::string::npos) << app.lines[3];
  EXPECT_NE(app.lines[4].find("missing.wav"), std::string::npos) << app.lines[4];
}

}  // namespace
