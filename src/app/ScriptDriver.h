#pragma once
// Carries out the script commands that act on the run between frames (everything but wait and
// quit): input, resizes, screenshots and dumps.
#include <cstdio>
#include <string>

#include "app/Script.h"
#include "platform/core/Json.h"
#include "scene/GameHooks.h"

namespace engine {
class Backend;
class Runtime;
}  // namespace engine

class ScriptDriver {
 public:
  // Pictures come from the backend's renderer; `resize` goes to the backend.
  ScriptDriver(engine::Runtime& runtime, const GameHooks& hooks, engine::Backend& backend);

  // What a command could not do is said on stderr; the run goes on. A screenshot or dump
  // that could not be written is also remembered, so the run can end with a failure.
  void Apply(const ScriptCommand& cmd);
  // A screenshot or dump of the script could not be written.
  [[nodiscard]] bool outputFailed() const { return outputFailed_; }
  // Draws the current frame into a PNG; false (said on stderr) when it cannot be written.
  bool Screenshot(const std::string& path);
  // One line of JSON: frame, timeScale, the game's fields, the shown buttons, prefs.
  const std::string& Dump();

 private:
  bool WriteDump(const std::string& file);
  // Every tap name whose element is shown and takes taps, with the view point of its centre.
  void WriteButtons();

  engine::Runtime& runtime_;
  const GameHooks& hooks_;
  engine::Backend& backend_;
  engine::JsonWriter json_;
  bool outputFailed_ = false;
};
