// In any window shape the 640 x 1136 view is shown whole and centred, and the bars beside or
// above it show the view blurred and dimmed instead of black.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/GameConfig.h"
#include "platform/backends/desktop/SdlBackend.h"
#include "platform/core/Input.h"
#include "platform/render/Backdrop.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/Letterbox.h"

namespace {

const bool kDummyDrivers = [] {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  return true;
}();

int Channel(std::uint32_t p, unsigned shift) { return static_cast<int>((p >> shift) & 0xFFU); }

struct Shape {
  const char* name;
  int width;
  int height;
};

class LetterboxBars : public ::testing::TestWithParam<Shape> {};

TEST_P(LetterboxBars, ShowTheViewWholeAndCentredWithItsOwnColoursAround) {
  const Shape shape = GetParam();
  engine::RuntimeConfig config = GameConfig();
  config.windowWidth = shape.width;
  config.windowHeight = shape.height;
  engine::SetRuntimeConfig(config);
  engine::SdlBackend backend;
  std::string error;
  if (!backend.Open(&error)) {
    UseGameConfig();
    GTEST_SKIP() << "no SDL window here: " << error;
  }
  // A view in two colours: orange on the left half, teal on the right.
  engine::Framebuffer frame;
  frame.width = 640;
  frame.height = 1136;
  frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      frame.pixels[static_cast<std::size_t>(y * frame.width + x)] =
          x < frame.width / 2 ? 0xFF2080F0U : 0xFFA0A020U;
    }
  }
  engine::Input input;
  std::vector<engine::WindowEvent> events;
  backend.Poll(input, events);
  std::vector<std::uint32_t> shown;
  int w = 0;
  int h = 0;
  ASSERT_TRUE(backend.PresentAndRead(frame, shown, w, h));
  auto at = [&](int x, int y) { return shown[static_cast<std::size_t>(y * w + x)]; };
  const engine::Letterbox fit = engine::Letterbox::Fit(640, 1136, w, h);
  // Whole and centred: the view's aspect kept, equal margins on both sides.
  EXPECT_NEAR(static_cast<double>(fit.width) / fit.height, 640.0 / 1136.0, 0.01);
  EXPECT_LE(std::abs(fit.x * 2 + fit.width - w), 1);
  EXPECT_LE(std::abs(fit.y * 2 + fit.height - h), 1);
  // Inside the view, its own pixels.
  EXPECT_EQ(at(fit.x + fit.width / 4, h / 2) & 0xFFFFFFU, 0x2080F0U);
  EXPECT_EQ(at(fit.x + fit.width * 3 / 4, h / 2) & 0xFFFFFFU, 0xA0A020U);
  ASSERT_TRUE(fit.HasBars());
  // Clicks land where the view is drawn: on the first pixel of it the window shows, the view's
  // first; on the last, its last.
  const auto orange = [&](int x, int y) { return (at(x, y) & 0xFFFFFFU) == 0x2080F0U; };
  int left = 0;
  while (left < w && !orange(left, h / 2)) {
    ++left;
  }
  int right = w - 1;
  while (right > 0 && (at(right, h / 2) & 0xFFFFFFU) != 0xA0A020U) {
    --right;
  }
  int top = 0;
  while (top < h && !orange(left, top)) {
    ++top;
  }
  EXPECT_EQ(left, fit.x);
  EXPECT_EQ(top, fit.y);
  EXPECT_EQ(right, fit.x + fit.width - 1);
  for (const auto& [x, type] : {std::pair{left, SDL_MOUSEBUTTONDOWN}, {right, SDL_MOUSEBUTTONUP}}) {
    SDL_Event click{};
    click.type = type;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = x;
    click.button.y = top;
    ASSERT_EQ(SDL_PushEvent(&click), 1);
  }
  input.pending().clear();
  backend.Poll(input, events);
  ASSERT_EQ(input.pending().size(), 2U);
  const engine::Point2 first = input.pending()[0].position;
  const engine::Point2 last = input.pending()[1].position;
  const float pixel = 640.0F / static_cast<float>(fit.width);  // view units a window pixel
  EXPECT_GE(first.x, 0.0F);
  EXPECT_LT(first.x, pixel);
  EXPECT_GE(first.y, 0.0F);
  EXPECT_LT(first.y, pixel);
  EXPECT_GT(last.x, 640.0F - pixel);
  EXPECT_LE(last.x, 640.0F);
  // In the bars, the view's colours dimmed: orange-ish beside its left half, never black.
  const int barX = fit.x > 0 ? fit.x / 2 : fit.x + fit.width / 4;
  const int barY = fit.y > 0 ? fit.y / 2 : h / 2;
  const std::uint32_t bar = at(barX, barY);
  EXPECT_GT(Channel(bar, 0) + Channel(bar, 8) + Channel(bar, 16), 120) << std::hex << bar;
  EXPECT_LT(Channel(bar, 0), 0xF0);              // dimmer than the view
  EXPECT_GT(Channel(bar, 0), Channel(bar, 16));  // and of its colour, red over blue
  UseGameConfig();
}

INSTANTIATE_TEST_SUITE_P(Shapes, LetterboxBars,
                         ::testing::Values(Shape{"landscape", 1280, 720},
                                           Shape{"phone20by9", 720, 1600},
                                           Shape{"tablet4by3", 900, 1200},
                                           Shape{"square", 700, 700}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
