#pragma once
// The desktop backend on SDL2: a resizable portrait window showing the 640 x 1136 view
// letterboxed, mouse (and touch through the mouse emulation) and keys as input, the audio
// device, the real clock and frame pacing.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class AudioSystem;
class Input;
class SdlAudio;
struct Framebuffer;

class SdlBackend {
 public:
  SdlBackend();
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // The window "Tessit", its renderer and the view texture, and the audio device when one
  // opens. False (with the reason) when there can be no window.
  bool Open(int windowWidth, int windowHeight, std::string* error);
  // The mixer on SDL's audio thread; nullptr when no audio device could be opened.
  AudioSystem* audio();
  // Events to input, in canvas coordinates through the letterbox; false once the window is
  // closed.
  bool Poll(Input& input);
  // The view scaled uniformly into the window, black bars around it.
  void Present(const Framebuffer& frame);
  // Seconds since Open, real clock.
  [[nodiscard]] double Now() const;
  // Sleeps until the next frame is due.
  void WaitForNextFrame(int targetFps);
  void Resize(int w, int h);

 private:
  struct Letterbox {
    float x = 0.0F;
    float y = 0.0F;
    float scale = 1.0F;
  };
  [[nodiscard]] static Letterbox Fit(int width, int height);
  [[nodiscard]] Point2 ToCanvas(int windowX, int windowY) const;
  void Close();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::unique_ptr<SdlAudio> audio_;
  bool videoStarted_ = false;
  bool audioStarted_ = false;
  bool closed_ = false;
  std::uint64_t start_ = 0;
  double ticksPerSecond_ = 1.0;
  double nextFrame_ = -1.0;
};

}  // namespace engine
