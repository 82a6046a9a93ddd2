#pragma once
// The folder of the preference file on the desktop.
#include <string>

namespace engine {

// SDL's preference folder for the configured data folder name (created by SDL, mode 0700)
// wherever it is the folder of FilePrefs::UserDataFolder; that rule's folder otherwise, for
// SDL would pick another: it also takes a relative $XDG_DATA_HOME, and without
// $XDG_DATA_HOME it needs a non-empty HOME where the rule falls back on the passwd entry.
// No trailing '/'.
std::string SdlPrefsFolder();

}  // namespace engine
