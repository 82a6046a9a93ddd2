/*
 * Hands the address to SDL and turns its zero-on-success result into true.
 */
#include "platform/backends/desktop/SdlOpenUrl.h"

#include <SDL.h>

namespace engine {

bool SdlOpenUrl(const std::string& url, std::string* error) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    if (error != nullptr) {
      *error = SDL_GetError();
    }
    return false;
  }
  return true;
}

}  // namespace engine
