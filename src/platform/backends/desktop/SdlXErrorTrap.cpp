/*
 * Swaps Xlib's process-wide error handler for one that records the first error in file-level
 * globals and lets the program go on. The constructor clears that record, Caught reads it, and the
 * destructor reinstates the handler. All traps share one record, so only one may live at a time.
 */
#include "platform/backends/desktop/SdlXErrorTrap.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <string>

namespace engine {

namespace {

using Handler = int (*)(Display*, XErrorEvent*);

Handler gPrevious = nullptr;
bool gCaught = false;
std::string gFirst;

int Catch(Display* display, XErrorEvent* event) {
  if (!gCaught) {
    gCaught = true;
    char text[128] = {};
    XGetErrorText(display, event->error_code, text, sizeof text);
    gFirst = std::string(text) + ", request " + std::to_string(event->request_code) + "." +
             std::to_string(event->minor_code);
  }
  return 0;
}

}  // namespace

SdlXErrorTrap::SdlXErrorTrap() {
  gCaught = false;
  gFirst.clear();
  gPrevious = XSetErrorHandler(&Catch);
}

SdlXErrorTrap::~SdlXErrorTrap() { XSetErrorHandler(gPrevious); }

bool SdlXErrorTrap::Caught(SDL_Window* window, std::string* why) const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
      info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr) {
    // Xlib buffers requests and errors come back later; this round trip delivers them before
    // gCaught is read.
    XSync(info.info.x11.display, False);
  }
  if (gCaught && why != nullptr) {
    *why = "X error: " + gFirst;
  }
  return gCaught;
}

}  // namespace engine
