// The main of every test program: the game's configuration and face shader are in force before
// any test runs, and every test starts from the game's statics as they are at program start.
#include <gtest/gtest.h>

#include "app/GameConfig.h"
#include "level/TesselShader.h"
#include "scene/GameStatics.h"

namespace {

class FreshStatics : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& /*test*/) override { ResetGameStatics(); }
};

}  // namespace

int main(int argc, char** argv) {
  UseGameConfig();
  RegisterTesselShader();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatics);
  return RUN_ALL_TESTS();
}
