#pragma once
// What the program tells the engine about itself before anything else runs: its title, the
// name of its data folder, the size of the view everything is drawn into, the frame rate it
// aims at. app/ fills it in once at start-up (SetRuntimeConfig); the backends, the preference
// store, the camera, the interface layout and the script read it.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// How a save combines a stored value with the one another run (a second window on the same
// file, a second tab) stored meanwhile.
enum class PrefsMerge : std::uint8_t {
  LastWriter,  // the value of the run that set it last
  Larger,      // the larger of the two: progress that only moves forward
};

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
  // The merge of each preference key; nullptr: every key is the last writer's.
  PrefsMerge (*prefsMerge)(std::string_view key) = nullptr;

  [[nodiscard]] float viewAspect() const {
    return viewHeight > 0 ? static_cast<float>(viewWidth) / static_cast<float>(viewHeight) : 1.0F;
  }
};

// The configuration in force. Read-only once the first runtime exists.
const RuntimeConfig& runtimeConfig();
void SetRuntimeConfig(RuntimeConfig config);

}  // namespace engine
