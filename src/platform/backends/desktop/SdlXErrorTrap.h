#pragma once
// While GL starts in an X11 window, an X error (a driver missing or broken: GLX refusing a
// context) would reach Xlib's default handler, which ends the program. The trap catches such
// errors instead, so the backend can fall back to the software renderer.
#include <string>

struct SDL_Window;

namespace engine {

class SdlXErrorTrap {
 public:
  // Catches X errors from now on, in place of the handler in force.
  SdlXErrorTrap();
  // Puts the previous handler back.
  ~SdlXErrorTrap();
  SdlXErrorTrap(const SdlXErrorTrap&) = delete;
  SdlXErrorTrap& operator=(const SdlXErrorTrap&) = delete;

  // Whether an X error arrived, once every request sent for `window` (nullptr: none yet)
  // has been answered; `why` names the first one.
  bool Caught(SDL_Window* window, std::string* why) const;
};

}  // namespace engine
