#pragma once
// Carries out the script commands that act on the run between frames (everything but wait and
// quit): input, resizes, screenshots and dumps.
#include <cstdio>
#include <string>

#include "app/Script.h"
#include "platform/Json.h"
#include "scene/GameHooks.h"

namespace engine {
class Backend;
class Runtime;
}  // namespace engine

class ScriptDriver {
 public:
  // Pictures come from the backend's renderer; `resize` goes to the backend.
  ScriptDriver(engine::Runtime& runtime, const GameHooks& hooks, engine::Backend& backend);

  // What a command could not do is said on stderr; the run goes on.
  void Apply(const ScriptCommand& cmd);
  // Draws the current frame into a PNG; false (said on stderr) when it cannot be written.
  bool Screenshot(const std::string& path);
  // One line of JSON: frame, timeScale, the game's fields, prefs.
  const std::string& Dump();

 private:
  void WriteDump(const std::string& file);

  engine::Runtime& runtime_;
  const GameHooks& hooks_;
  engine::Backend& backend_;
  engine::JsonWriter json_;
};
