#pragma once
// The part of a start that every host shares once its runtime exists: the faces checked, the
// backend's renderer started, the advertising service and the host helper class attached,
// the main scene built.
#include <string>

#include "scene/GameHooks.h"

namespace engine {
class AdService;
class Backend;
class HostBridge;
class Runtime;
}  // namespace engine

// The scene's hooks in `hooks`; false with the reason in `error` (one line, for the player)
// when the start must stop.
bool StartScene(engine::Backend& backend, engine::Runtime& runtime, engine::AdService& ads,
                engine::HostBridge& host, GameHooks* hooks, std::string* error);
