#pragma once
// What the program runs on: a window (SDL), a browser canvas or nothing at all (headless).
//
// Who calls what, in which order:
//   1. app/ sets the RuntimeConfig, makes one backend and calls Open (window, audio device).
//   2. app/ builds the Runtime, passing audio() to it, calls StartRenderer with the runtime's
//      resources, then builds the scene.
//   3. Once per frame app/'s frame step calls Poll (input into the runtime's queue, window
//      events into `events`), then FrameTime, then runs the runtime's frame (during which the
//      renderer draws, when showsFrames()), then Present.
//   4. A blocking host (desktop, headless) calls WaitForNextFrame between steps; a browser
//      host returns to the browser instead and is called again on the next animation frame.
// Resize and windowSize serve the script's `resize` and tests; they may be called between
// steps. urlOpener is taken once, before the scene is built.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/App.h"

namespace engine {

class AudioSystem;
class Input;
class Renderer;
class Resources;

// Which renderer a backend draws with. A backend that cannot offer the one asked for falls
// back to the software renderer and says so in the log. GpuOrSoftware asks for GL only where
// a graphics processor runs it: a GL driver that rasterises on the CPU costs more than the
// software renderer.
enum class RendererKind : std::uint8_t { Software, Gl, GpuOrSoftware };

struct WindowEvent {
  enum class Kind : std::uint8_t {
    FocusLost,    // another window took the keyboard and pointer
    FocusGained,  //
    Minimised,    // hidden: minimised, or the page went to the background
    Restored,     //
    Resized,      // width and height: the new size of the window
  };
  Kind kind = Kind::FocusLost;
  int width = 0;
  int height = 0;
};

struct WindowSize {
  int width = 0;
  int height = 0;
};

class Backend {
 public:
  Backend() = default;
  virtual ~Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // Opens the window and the audio device as the RuntimeConfig says. False, with the reason,
  // when there can be no window; without sound the run goes on silent.
  virtual bool Open(std::string* error) = 0;
  // The audio device's mixer; nullptr when the sources are not played (no device, headless).
  virtual AudioSystem* audio() = 0;
  // Makes the renderer this backend draws with; false (with the reason) when none can be made.
  virtual bool StartRenderer(Resources& resources, std::string* error) = 0;
  // nullptr before StartRenderer.
  virtual Renderer* renderer() = 0;
  // True when every frame is drawn and shown; false when pictures are drawn only on demand
  // (screenshots on the headless backend).
  [[nodiscard]] virtual bool showsFrames() const = 0;
  // True when frames run on the real clock, whatever the script does; false when the frame
  // step advances only while the script waits (headless: reproducible runs).
  [[nodiscard]] virtual bool realTime() const = 0;

  // Moves the input that arrived since the last call into `input` (canvas coordinates) and
  // appends window events to `events`. False once the window has been closed.
  virtual bool Poll(Input& input, std::vector<WindowEvent>& events) = 0;
  // Seconds the frame about to run lasted by this backend's clock: the time since the last
  // call on a real clock (one frame at the target rate on the first call), the fixed frame
  // time on the headless backend. The frame step caps it.
  virtual float FrameTime() = 0;
  // Shows what the renderer drew in this frame (nothing on the headless backend).
  virtual void Present() = 0;
  // Sleeps until the next frame is due at `targetFps`; returns at once on the headless backend.
  virtual void WaitForNextFrame(int targetFps) = 0;

  // How a desktop run opens web addresses on this backend; nullptr when it opens none (the
  // headless backend: tests and CI must never start a browser, the address is only logged).
  [[nodiscard]] virtual UrlOpener urlOpener() const { return nullptr; }

  // Asks for a window of w x h (recorded only, without a window).
  virtual void Resize(int width, int height) = 0;
  [[nodiscard]] virtual WindowSize windowSize() const = 0;
};

}  // namespace engine
