#pragma once
// An OpenGL ES 2.0 context without a display, for the GPU renderer's tests: SDL's offscreen
// video driver finds Mesa's EGL device by itself. Opened once per test program.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/render/gl/GlApi.h"

class GlContext {
 public:
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
  // nullptr (with the reason) when this machine has no GL to offer.
  static GlContext* Get(std::string* why);
  const engine::GlApi& gl() const { return gl_; }
  ~GlContext();

 private:
  GlContext() = default;
  bool Open(std::string* why);
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  engine::GlApi gl_;
};

// A test on this machine's GL context, skipped where the machine has none.
class GlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_ = GlContext::Get(&why_);
    if (context_ == nullptr) {
      GTEST_SKIP() << "no GL here: " << why_;
    }
  }

  GlContext* context_ = nullptr;
  std::string why_;
};
