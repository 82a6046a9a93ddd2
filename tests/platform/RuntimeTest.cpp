// One runtime at a time: it installs its services, and takes out only its own.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Runtime.h"
#include "platform/core/Services.h"

namespace {

TEST(OneRuntime, InstallsItsServicesAndPutsBackWhatWasThere) {
  const engine::Services before = engine::services();
  {
    engine::Runtime runtime({});
    EXPECT_EQ(engine::services().time, runtime.svc().time);
    EXPECT_EQ(engine::services().input, runtime.svc().input);
  }
  EXPECT_EQ(engine::services().time, before.time);
  EXPECT_EQ(engine::services().app, before.app);
  // One after the other, as a holder replaced in turn does it.
  auto runtime = std::make_unique<engine::Runtime>(engine::Runtime::Config{});
  runtime.reset();
  runtime = std::make_unique<engine::Runtime>(engine::Runtime::Config{});
  EXPECT_EQ(engine::services().time, runtime->svc().time);
  runtime.reset();
  EXPECT_EQ(engine::services().time, before.time);
}

TEST(OneRuntimeDeathTest, ASecondWhileOneRunsStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        engine::Runtime first({});
        engine::Runtime second({});
      },
      "a second runtime");
}

}  // namespace
