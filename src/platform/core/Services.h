#pragma once
// The engine's services, reachable from game code. The runtime installs them; tests may
// replace any of them (for instance the application services with a recording fake).
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/services/App.h"
#include "platform/services/Audio.h"
#include "platform/services/Prefs.h"

namespace engine {

class Resources;
class AdService;
class HostBridge;

struct Services {
  Time* time = nullptr;
  Input* input = nullptr;
  Random* random = nullptr;
  Prefs* prefs = nullptr;
  App* app = nullptr;
  Resources* resources = nullptr;
  AudioSystem* audio = nullptr;
  AdService* ads = nullptr;
  HostBridge* host = nullptr;
};

Services& services();

inline Time& time() { return *services().time; }
inline Input& input() { return *services().input; }
inline Random& random() { return *services().random; }
inline Prefs& prefs() { return *services().prefs; }
inline App& app() { return *services().app; }
inline Resources& resources() { return *services().resources; }
inline AudioSystem& audio() { return *services().audio; }
inline AdService& ads() { return *services().ads; }
inline HostBridge& host() { return *services().host; }
inline void Log(std::string_view line) { services().app->Log(line); }

}  // namespace engine
