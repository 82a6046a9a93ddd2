#include "gl/GlContext.h"

#include <dlfcn.h>

#include <cstdlib>

namespace {

// Mesa's driver is unloaded when SDL closes EGL, and the leak checker then reports its
// allocations from an unknown module; kept loaded, they are its own and go unreported.
const bool kDriverKept = [] {
  for (const char* lib : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libEGL_mesa.so.0"}) {
    dlopen(lib, RTLD_NOW | RTLD_NODELETE);
  }
  return true;
}();

}  // namespace

GlContext* GlContext::Get(std::string* why) {
  static GlContext context;
  static std::string failure;
  static const bool ok = context.Open(&failure);
  if (!ok) {
    *why = failure;
    return nullptr;
  }
  return &context;
}

GlContext::~GlContext() {
  if (context_ != nullptr) {
    SDL_GL_DeleteContext(context_);
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
  }
  SDL_Quit();
}

bool GlContext::Open(std::string* why) {
  (void)kDriverKept;
  // Whatever the environment names (CI asks for the dummy driver): no display, Mesa's EGL.
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    *why = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  window_ = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) {
    *why = std::string("GL window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    *why = std::string("GL context: ") + SDL_GetError();
    return false;
  }
  return gl_.Load(&SDL_GL_GetProcAddress, why);
}
