#include "platform/backends/desktop/SdlPrefsFolder.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/backends/desktop/FilePrefs.h"
#include "platform/core/RuntimeConfig.h"

namespace engine {

namespace {

// Whether SDL_GetPrefPath resolves the same base folder as the XDG rule.
bool SdlFollowsTheRule() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr) {
    return xdg[0] == '/';
  }
  const char* home = std::getenv("HOME");
  return home != nullptr && home[0] != '\0';
}

}  // namespace

std::string SdlPrefsFolder() {
  if (!SdlFollowsTheRule()) {
    return FilePrefs::UserDataFolder();
  }
  char* path = SDL_GetPrefPath("", runtimeConfig().dataFolder.c_str());
  if (path == nullptr) {
    // It could not create the folder: the rule's path, so the failure shows where it is.
    return FilePrefs::UserDataFolder();
  }
  std::string folder(path);
  SDL_free(path);
  if (folder.size() > 1 && folder.back() == '/') {
    folder.pop_back();
  }
  return folder;
}

}  // namespace engine
