#pragma once
// What the program tells the engine about itself before anything else runs: its title, the
// name of its data folder, the size of the view everything is drawn into, the frame rate it
// aims at. app/ fills it in once at start-up (SetRuntimeConfig); the backends, the preference
// store, the camera, the interface layout and the script read it.
#include <string>

namespace engine {

struct RuntimeConfig {
  std::string title;       // the window's title
  std::string dataFolder;  // folder under the user's data folder that holds the preferences
  int viewWidth = 0;       // the view, in canvas units (origin top left, y down)
  int viewHeight = 0;
  int windowWidth = 0;  // the window's size when it opens
  int windowHeight = 0;
  int targetFrameRate = 60;
  // A stalled frame (a dragged window, a debugger) counts as at most this long.
  float maxFrameTime = 1.0F / 3.0F;

  [[nodiscard]] float viewAspect() const {
    return viewHeight > 0 ? static_cast<float>(viewWidth) / static_cast<float>(viewHeight) : 1.0F;
  }
};

// The configuration in force. Read-only once the first runtime exists.
const RuntimeConfig& runtimeConfig();
void SetRuntimeConfig(RuntimeConfig config);

}  // namespace engine
