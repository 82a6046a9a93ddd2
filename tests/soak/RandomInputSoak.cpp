// The random-input run of the whole game for a million frames (or --frames N), every invariant
// checked after each frame. Not part of the test suite: `make soak` builds and runs it.
//   tessit_soak [--frames N] [--seed N]
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/GameConfig.h"
#include "e2e/RandomRun.h"
#include "level/TesselShader.h"
#include "scene/GameStatics.h"

namespace {

std::uint64_t gFrames = 1000000;
std::uint32_t gSeed = 20240611U;

TEST(RandomInputSoak, AMillionFramesOfRandomInputKeepEveryInvariant) {
  engine::MemoryPrefs prefs;
  GameDriver::Options options;
  options.prefs = &prefs;
  options.seed = gSeed;
  GameDriver game(options);
  const random_run::Stats stats = random_run::Run(game, prefs, gFrames, gSeed);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_TRUE(stats.sawWin);
  EXPECT_TRUE(stats.sawLost);
  EXPECT_TRUE(stats.sawPause);
  std::printf("%llu frames, seed %u\n", static_cast<unsigned long long>(game.runtime().frame()),
              gSeed);
}

}  // namespace

// The test programs' own start-up: the game's configuration and face shader, fresh statics.
int main(int argc, char** argv) {
  UseGameConfig();
  RegisterTesselShader();
  ResetGameStatics();
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == "--frames") {
      gFrames = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (flag == "--seed") {
      gSeed = static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    } else {
      std::fprintf(stderr, "usage: tessit_soak [--frames N] [--seed N]\n");
      return 2;
    }
  }
  return RUN_ALL_TESTS();
}
