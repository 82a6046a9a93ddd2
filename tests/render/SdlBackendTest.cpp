/*
 * Feeds made-up SDL events to the desktop backend and checks the input, window events and frames
 * that come out, then tests its fallback from GL and its audio mixer. SDL is pointed at its dummy
 * drivers during static initialisation, before a test opens anything. The fixture opens a 450 x
 * 800 window under a changed global configuration and puts that configuration back afterwards.
 * Where SDL has no window or audio device to give, a test skips instead of failing.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameConfig.h"
#include "e2e/RecordingApp.h"
#include "platform/backends/desktop/SdlAudio.h"
#include "platform/backends/desktop/SdlBackend.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/Renderer.h"
#include "platform/services/Audio.h"
#include "platform/services/Resources.h"

namespace {

using Kind = engine::InputEvent::Kind;

// The backend is tested on SDL's dummy drivers, whatever the environment names.
const bool kDummyDrivers = [] {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The lambda runs before main, so the variables are in place when a test first starts SDL; the
  // last argument, 1, replaces a value that is already set.
  return true;
}();

// Opens the window under whatever video driver the environment names (the dummy one in
// tests); skipped where SDL cannot start at all.
class SdlBackendTest : public ::testing::Test {
 protected:
  engine::SdlBackend backend;
  std::vector<engine::WindowEvent> windowEvents;
  void SetUp() override {
    // The size is set before Open, because the pointer test counts on a window of exactly this
    // size for its arithmetic.
    engine::RuntimeConfig config = GameConfig();
    config.windowWidth = 450;
    config.windowHeight = 800;
    engine::SetRuntimeConfig(config);
    std::string error;
    if (!backend.Open(&error)) {
      GTEST_SKIP() << "no SDL window here: " << error;
    }
  }
  // GoogleTest runs this even after SetUp has skipped, so the changed size does not reach later
  // tests.
  void TearDown() override { UseGameConfig(); }
  // SDL_PushEvent copies the event into its queue, so a local is enough. It answers 1 when the
  // event was queued and 0 when a filter dropped it. A failed ASSERT leaves this helper only; the
  // calling test goes on.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static SDL_Event Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event Key(SDL_Scancode code, int repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
  }
};

TEST_F(SdlBackendTest, OpensPresentsAndPacesUnderTheDummyDrivers) {
  engine::Framebuffer frame;
  frame.width = 640;
  frame.height = 1136;
  frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height, 0xFF3366CCU);
  engine::Input input;
  EXPECT_TRUE(backend.Poll(input, windowEvents));
  backend.Present(frame);
  const double before = backend.Now();
  backend.WaitForNextFrame(60);
  backend.WaitForNextFrame(60);
  EXPECT_GE(backend.Now(), before);
  EXPECT_GE(before, 0.0);
}

TEST_F(SdlBackendTest, MouseAndKeysBecomeCanvasInputWithoutDoubles) {
  engine::Input input;
  // Takes out what opening the window may have queued, so that the count below covers the pushed
  // events alone.
  backend.Poll(input, windowEvents);
  input.pending().clear();
  // The window is 450 x 800: the view is scaled by 450 / 640 and centred.
  Push(Button(SDL_MOUSEBUTTONDOWN, 225, 400));
  // The same press as a touch: finger positions run from 0 to 1, so this is the window's middle,
  // where the mouse went down. It must not add a second PointerDown.
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.x = 0.5F;
  finger.tfinger.y = 0.5F;
  Push(finger);
  Push(Key(SDL_SCANCODE_ESCAPE, 0));
  Push(Key(SDL_SCANCODE_ESCAPE, 1));
  Push(Key(SDL_SCANCODE_AC_BACK, 0));
  Push(Button(SDL_MOUSEBUTTONUP, 0, 0));
  ASSERT_TRUE(backend.Poll(input, windowEvents));
  const auto& events = input.pending();
  // Six events went in and four come out: the finger and the repeated Escape are dropped, while
  // Escape and the Back key give one Back each.
  ASSERT_EQ(events.size(), 4U);
  EXPECT_EQ(events[0].kind, Kind::PointerDown);
  // 225 / (450 / 640) = 320. The view is 1136 * 0.703125 = 798.75 high, which leaves 0.625 above
  // it, so y is (400 - 0.625) / 0.703125 = 568.
  EXPECT_NEAR(events[0].position.x, 320.0F, 2.0F);
  EXPECT_NEAR(events[0].position.y, 568.0F, 2.0F);
  EXPECT_EQ(events[1].kind, Kind::Back);
  EXPECT_EQ(events[2].kind, Kind::Back);
  EXPECT_EQ(events[3].kind, Kind::PointerUp);
  EXPECT_NEAR(events[3].position.x, 0.0F, 2.0F);
  EXPECT_NEAR(events[3].position.y, 0.0F, 2.0F);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(backend.Poll(input, windowEvents));
  EXPECT_FALSE(backend.Poll(input, windowEvents));  // stays closed
}

TEST_F(SdlBackendTest, FocusMinimiseAndSizeBecomeWindowEvents) {
  engine::Input input;
  backend.Poll(input, windowEvents);
  windowEvents.clear();
  const auto window = [](Uint8 event, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
  };
  Push(window(SDL_WINDOWEVENT_FOCUS_LOST));
  Push(window(SDL_WINDOWEVENT_MINIMIZED));
  Push(window(SDL_WINDOWEVENT_RESTORED));
  Push(window(SDL_WINDOWEVENT_FOCUS_GAINED));
  Push(window(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 500));
  ASSERT_TRUE(backend.Poll(input, windowEvents));
  using K = engine::WindowEvent::Kind;
  ASSERT_EQ(windowEvents.size(), 5U);
  EXPECT_EQ(windowEvents[0].kind, K::FocusLost);
  EXPECT_EQ(windowEvents[1].kind, K::Minimised);
  EXPECT_EQ(windowEvents[2].kind, K::Restored);
  EXPECT_EQ(windowEvents[3].kind, K::FocusGained);
  EXPECT_EQ(windowEvents[4].kind, K::Resized);
  EXPECT_EQ(windowEvents[4].width, 300);
  EXPECT_EQ(windowEvents[4].height, 500);
  // Window events go to their own list and must leave no pointer or key input behind.
  EXPECT_TRUE(input.pending().empty());
}

}  // namespace

namespace {

TEST(SdlBackendGlTest, WithoutGlTheWindowDrawsInSoftwareAndSaysSoOnce) {
  engine::RuntimeConfig config = GameConfig();
  config.windowWidth = 450;
  config.windowHeight = 800;
  engine::SetRuntimeConfig(config);
  // The dummy video driver has no GL.
  engine::SdlBackend backend(engine::RendererKind::Gl);
  std::string error;
  if (!backend.Open(&error)) {
    // GTEST_SKIP returns from the test at once, so the configuration has to be restored first.
    UseGameConfig();
    GTEST_SKIP() << "no SDL window here: " << error;
  }
  RecordingApp app;
  engine::Runtime::Config rc;
  rc.app = &app;
  engine::Runtime runtime(rc);
  // A missing GL context is no failure here: the call still succeeds, with the software renderer
  // in place.
  ASSERT_TRUE(backend.StartRenderer(*runtime.svc().resources, &error)) << error;
  EXPECT_EQ(backend.rendererKind(), engine::RendererKind::Software);
  ASSERT_NE(backend.renderer(), nullptr);
  EXPECT_TRUE(backend.renderer()->Draw(runtime.scene()));
  backend.Present();
  // Nothing in the scene has changed, so Draw answers false, and Present is called all the same.
  EXPECT_FALSE(backend.renderer()->Draw(runtime.scene()));
  backend.Present();
  int said = 0;
  // Searching backwards from position 0 can match at the line's start only, which makes this a
  // prefix test.
  for (const std::string& line : app.lines()) {
    said += line.rfind("renderer: no GL context (", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(said, 1);
  UseGameConfig();
}

// The mixer under the dummy audio driver: sources summed, clamped, copied to every channel.
TEST(SdlAudioTest, MixesPlayingSourcesClampedIntoEveryChannel) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    GTEST_SKIP() << "no SDL audio here: " << SDL_GetError();
  }
  {
    // The nested scopes set the order of destruction: the runtime goes before the clips and the
    // mixer it uses, and the mixer goes before SDL's audio is shut down.
    engine::SdlAudio audio;
    std::string error;
    if (!audio.Open(&error)) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      GTEST_SKIP() << "no audio device here: " << error;
    }
    engine::AudioClip loud;
    loud.samples.assign(64, 0.5F);
    engine::AudioClip quiet;
    quiet.samples.assign(64, -0.1F);
    {
      engine::Runtime::Config config;
      config.audio = &audio;
      engine::Runtime runtime(config);
      engine::SceneObject& obj = runtime.scene().CreateObject("speaker");
      auto& a = obj.AddComponent<engine::AudioSource>();
      auto& b = obj.AddComponent<engine::AudioSource>();
      a.setClip(&loud);
      a.setVolume(4.0F);
      a.setLoop(true);
      b.setClip(&quiet);
      a.Play();
      b.Play();
      constexpr int kFrames = 100;
      // 9.0 lies outside the mixer's range of -1 .. 1, so a sample that Fill left unwritten would
      // show.
      std::vector<float> out(static_cast<std::size_t>(kFrames * audio.channels()), 9.0F);
      audio.Lock();
      audio.Fill(reinterpret_cast<std::uint8_t*>(out.data()),
                 static_cast<int>(out.size() * sizeof(float)));
      audio.Unlock();
      const auto at = [&](int frame, int channel) {
        return out[static_cast<std::size_t>(frame * audio.channels() + channel)];
      };
      for (int c = 0; c < audio.channels(); ++c) {
        EXPECT_FLOAT_EQ(at(0, c), 1.0F);   // 2.0 - 0.1, clamped
        EXPECT_FLOAT_EQ(at(80, c), 1.0F);  // the quiet clip has ended, the loud one loops
      }
      EXPECT_TRUE(a.isPlaying());
      EXPECT_FALSE(b.isPlaying());
    }
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
