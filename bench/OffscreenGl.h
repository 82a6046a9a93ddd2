#pragma once
// An OpenGL ES 2.0 context without a display for the benchmarks (SDL's offscreen driver finds
// Mesa's EGL device), opened on first use and kept for the program's life.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "platform/render/gl/GlApi.h"

namespace bench {

// nullptr (with the reason) when there is no GL here.
inline const engine::GlApi* OffscreenGl(std::string* why) {
  static std::string failure;
  static engine::GlApi api;
  static const bool ok = [] {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      failure = SDL_GetError();
      return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window =
        SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr || SDL_GL_CreateContext(window) == nullptr) {
      failure = SDL_GetError();
      return false;
    }
    return api.Load(&SDL_GL_GetProcAddress, &failure);
  }();
  if (!ok) {
    *why = failure;
    return nullptr;
  }
  return &api;
}

}  // namespace bench
