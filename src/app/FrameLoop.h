#pragma once
// The one frame loop of every run, on any backend.
//
// Who calls what, in which order: app/ opens a backend, starts a Session on it, makes a
// FrameLoop and then either calls Run (desktop and headless: it returns when the run is over)
// or calls Step once per animation frame itself (the browser) until Step returns false, and
// then reads status(). Each Step:
//   1. polls the backend: input into the runtime's queue, window events (focus lost or
//      minimised tells the game the player left, as the pause button would);
//   2. applies the script commands that are due (all of them up to the next `wait`);
//   3. runs one frame of the runtime with the backend's frame time, capped at the configured
//      longest frame (the renderer draws inside it when the backend shows frames);
//   4. presents it;
//   5. decides whether to go on: the window was closed, the script ended or said quit, a line
//      was bad, the frame limit was reached or the game asked to quit.
// When the run is over the screenshot asked for on the command line is written (unless it
// ended on an error or a closed window).
#include <cstdint>
#include <string>
#include <vector>

#include "app/Script.h"
#include "app/ScriptDriver.h"
#include "platform/backends/Backend.h"

namespace engine {
class Runtime;
}

class ScriptSource;

class FrameLoop {
 public:
  struct Limits {
    int frames = 0;          // 0: no limit
    std::string screenshot;  // written when the run is over; empty: none
  };
  FrameLoop(engine::Backend& backend, engine::Runtime& runtime, const GameHooks& hooks,
            ScriptSource& script, Limits limits);
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // One frame as above; false once the run is over (and from then on).
  bool Step();
  // Steps, waiting for each next frame, until the run is over; returns status().
  int Run();
  // The exit status: 0, 1 (a picture or a dump could not be written) or 2 (a bad script
  // line).
  [[nodiscard]] int status() const { return status_; }
  [[nodiscard]] bool over() const { return over_; }
  [[nodiscard]] ScriptDriver& driver() { return driver_; }

 private:
  enum class Ending : std::uint8_t { Normal, Error, Closed };
  bool ApplyDueCommands();
  void TakeWindowEvents();
  [[nodiscard]] bool LimitReached() const;
  bool End(Ending ending);

  engine::Backend& backend_;
  engine::Runtime& runtime_;
  ScriptSource& script_;
  Limits limits_;
  ScriptDriver driver_;
  std::vector<engine::WindowEvent> events_;
  ScriptCommand command_;
  std::string error_;
  int waitFrames_ = 0;
  bool scriptEnded_ = false;
  int status_ = 0;
  bool over_ = false;
};
