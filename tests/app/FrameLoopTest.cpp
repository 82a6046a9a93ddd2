// The frame step on the headless backend: window events, the capped clock, the script on a
// fixed and on a real clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/FrameLoop.h"
#include "app/ScriptSource.h"
#include "e2e/GameDriver.h"
#include "effects/FaderControl.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/RuntimeConfig.h"
#include "screens/PauseScript.h"

namespace fs = std::filesystem;

namespace {

using engine::WindowEvent;

// Frames on the clock of a window: the script is read as it comes.
class RealClockBackend : public engine::HeadlessBackend {
 public:
  [[nodiscard]] bool realTime() const override { return true; }
};

// The next frame lasted `stall` seconds, then frames are back to normal.
class StallingBackend : public engine::HeadlessBackend {
 public:
  float stall = 0.0F;
  float FrameTime() override {
    const float t = stall > 0.0F ? stall : frameTime();
    stall = 0.0F;
    return t;
  }
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A game on the headless backend, stepped through the frame loop with no script.
struct LoopedGame {
  explicit LoopedGame(engine::Backend& backend)
      : loop(backend, game.runtime(), game.hooks, script, FrameLoop::Limits{1000000, ""}) {}
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(loop.Step());
    }
  }
  GameDriver game;
  ScriptSource script;
  FrameLoop loop;
};

bool PausePanelShown() { return GameDriver::Shown(GameDriver::canvas().pauseScript); }
bool Fading() { return GameDriver::canvas().faderScript->image->enabled(); }

class PlayerLeaves : public ::testing::TestWithParam<WindowEvent::Kind> {};

TEST_P(PlayerLeaves, DuringPlayOpensThePausePanelOnceAndNowhereElse) {
  engine::HeadlessBackend backend;
  LoopedGame g(backend);
  g.Steps(2);
  // Home screen: nothing to pause.
  backend.QueueWindowEvent({GetParam(), 0, 0});
  g.Steps(1);
  EXPECT_FALSE(Fading());
  g.game.TapAndSettle("StartGameScript/StartPlayGame");
  g.game.TapAndSettle("SelectLevelScript/1");
  // The tiles are still arriving: the input gate is shut, as it is for the pause button.
  ASSERT_FALSE(MainState::allowButton);
  backend.QueueWindowEvent({GetParam(), 0, 0});
  g.Steps(1);
  EXPECT_FALSE(Fading());
  g.game.WaitForInput();

  backend.QueueWindowEvent({GetParam(), 0, 0});
  g.Steps(1);
  EXPECT_TRUE(Fading());
  g.Steps(GameDriver::kSettle);
  EXPECT_TRUE(PausePanelShown());
  EXPECT_EQ(engine::time().timeScale(), 0.0F);
  EXPECT_TRUE(GameDriver::board().isPause);
  // Leaving again while paused starts no second fade.
  backend.QueueWindowEvent({WindowEvent::Kind::FocusLost, 0, 0});
  backend.QueueWindowEvent({WindowEvent::Kind::Minimised, 0, 0});
  g.Steps(1);
  EXPECT_FALSE(Fading());
  EXPECT_TRUE(PausePanelShown());
}

INSTANTIATE_TEST_SUITE_P(Events, PlayerLeaves,
                         ::testing::Values(WindowEvent::Kind::FocusLost,
                                           WindowEvent::Kind::Minimised));

TEST(FrameLoop, OtherWindowEventsLeaveThePlayAlone) {
  engine::HeadlessBackend backend;
  LoopedGame g(backend);
  g.game.StartLevelFromSelect(1);
  for (const WindowEvent::Kind kind :
       {WindowEvent::Kind::FocusGained, WindowEvent::Kind::Restored, WindowEvent::Kind::Resized}) {
    backend.QueueWindowEvent({kind, 300, 500});
  }
  g.Steps(GameDriver::kSettle);
  EXPECT_FALSE(PausePanelShown());
  EXPECT_EQ(engine::time().timeScale(), 1.0F);
}

TEST(FrameLoop, ALongStallAdvancesTheClockByTheCappedFrameTimeOnly) {
  StallingBackend backend;
  LoopedGame g(backend);
  g.Steps(3);
  const double before = engine::time().realtimeSinceStartup();
  backend.stall = 40.0F;
  g.Steps(1);
  const float cap = engine::runtimeConfig().maxFrameTime;
  EXPECT_EQ(engine::time().unscaledDeltaTime(), cap);
  EXPECT_EQ(engine::time().deltaTime(), cap);
  EXPECT_DOUBLE_EQ(engine::time().realtimeSinceStartup(), before + cap);
  g.Steps(1);
  EXPECT_EQ(engine::time().unscaledDeltaTime(), backend.frameTime());
}

TEST(FrameLoop, TheWindowIsClosedEndsTheRunWithoutAPicture) {
  engine::HeadlessBackend backend;
  LoopedGame g(backend);
  g.Steps(2);
  backend.Close();
  EXPECT_FALSE(g.loop.Step());
  EXPECT_FALSE(g.loop.Step());
  EXPECT_EQ(g.loop.status(), 0);
  EXPECT_EQ(g.game.runtime().frame(), 2U);
}

// The same script on a fixed clock (frames only while it waits) and on a real clock (frames
// run on, commands applied as they come) dumps the same frames.
TEST(FrameLoop, AScriptGivesTheSameRunOnAFixedAndOnARealClock) {
  // One folder per test process: several checkouts may run this suite at the same time.
  const fs::path dir =
      fs::temp_directory_path() / ("tessit-frameloop-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string dumps[2];
  for (int real = 0; real < 2; ++real) {
    const fs::path dump = dir / ("dump" + std::to_string(real) + ".json");
    const fs::path scriptFile = dir / "script.txt";
    std::ofstream(scriptFile) << "wait 2\ntap StartGameScript/StartPlayGame\nwait 45\n"
                                 "tap SelectLevelScript/1\nwait 0\nwait 30\ndump "
                              << dump.string() << "\nwait 5\nquit\nwait 100\n";
    engine::HeadlessBackend fixed;
    RealClockBackend window;
    engine::Backend& backend = real == 1 ? static_cast<engine::Backend&>(window) : fixed;
    GameDriver game;
    ScriptSource script;
    std::string error;
    ASSERT_TRUE(script.Open(scriptFile.string(), error)) << error;
    FrameLoop loop(backend, game.runtime(), game.hooks, script, FrameLoop::Limits{});
    EXPECT_EQ(loop.Run(), 0);
    EXPECT_EQ(game.runtime().frame(), 82U) << (real == 1 ? "real clock" : "fixed clock");
    dumps[real] = ReadAll(dump);
  }
  EXPECT_NE(dumps[0].find("\"frame\":77,"), std::string::npos) << dumps[0];
  EXPECT_EQ(dumps[0], dumps[1]);
  fs::remove_all(dir);
}

}  // namespace
