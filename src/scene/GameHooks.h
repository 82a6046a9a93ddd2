#pragma once
#include <functional>
#include <string>

#include "platform/core/Json.h"

namespace engine {
class Runtime;
}

struct GameHooks {
  // Writes the game's fields of `dump` (after frame, state, ...); may be empty.
  std::function<void(engine::JsonWriter&)> dump;
  // Script `press R C`; false (with reason) when nothing pressable is there.
  std::function<bool(int row, int col, std::string* why)> pressCell;
  // True while a screen switch (a fade) is under way, such as the pause panel opening.
  std::function<bool()> switching;
};

// Builds the game's scene into the runtime; returns the hooks. Implemented by the scene.
GameHooks BuildMainScene(engine::Runtime& runtime);
