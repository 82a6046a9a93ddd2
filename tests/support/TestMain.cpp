// The main of every test program: the game's configuration is in force before any test runs.
#include <gtest/gtest.h>

#include "app/GameConfig.h"

int main(int argc, char** argv) {
  UseGameConfig();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
