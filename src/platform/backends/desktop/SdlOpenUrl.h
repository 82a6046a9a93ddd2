#pragma once
// Web addresses opened by SDL: on Linux it starts `xdg-open ADDRESS` (no shell) in a
// process of its own, which inherits the environment, the standard streams and the signal
// dispositions, and does not wait for the browser. Needs no SDL_Init.
#include <string>

namespace engine {

// A UrlOpener. False, with SDL's reason, when the opener could not be started.
bool SdlOpenUrl(const std::string& url, std::string* error);

}  // namespace engine
