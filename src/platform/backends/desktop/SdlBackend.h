#pragma once
// The desktop backend on SDL2: a resizable portrait window showing the configured view
// letterboxed, mouse (and touch through the mouse emulation) and keys as input, focus and
// minimise events, the audio device, the real clock and frame pacing. It draws with the GPU
// renderer in an OpenGL ES 2.0 context, or with the software renderer whose frame it shows
// through SDL's software renderer (that path never touches GL, so it works where GL drivers
// are missing or broken); a frame that shows nothing new is not presented again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/Backend.h"
#include "platform/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class GlRenderer;
class SdlAudio;
class SdlXErrorTrap;
class SoftwareRenderer;
struct GlApi;
struct Framebuffer;

class SdlBackend : public Backend {
 public:
  // Without a GL context (or with one that cannot draw the game, or when GL raises an X
  // error while it starts) it falls back to the software renderer, saying so in one log line.
  explicit SdlBackend(RendererKind wanted = RendererKind::Software);
  ~SdlBackend() override;

  // The window (titled and sized as the RuntimeConfig says) with its GL context, or its SDL
  // renderer and the view texture; the audio device when one opens.
  bool Open(std::string* error) override;
  // The mixer on SDL's audio thread; nullptr when no audio device could be opened.
  AudioSystem* audio() override;
  bool StartRenderer(Resources& resources, std::string* error) override;
  Renderer* renderer() override;
  [[nodiscard]] bool showsFrames() const override { return true; }
  [[nodiscard]] bool realTime() const override { return true; }
  // Events to input, in canvas coordinates through the letterbox; false once the window is
  // closed.
  bool Poll(Input& input, std::vector<WindowEvent>& events) override;
  float FrameTime() override;
  // The renderer's frame scaled uniformly into the window, the bars around it filled with the
  // frame blurred and dimmed (see render/Backdrop.h); only a new
  // frame, or the last one again when the window needs it (uncovered, resized).
  void Present() override;
  void WaitForNextFrame(int targetFps) override;
  // SdlOpenUrl.
  [[nodiscard]] UrlOpener urlOpener() const override;
  void Resize(int width, int height) override;
  [[nodiscard]] WindowSize windowSize() const override;

  // Shows a frame drawn elsewhere (tests).
  void Present(const Framebuffer& frame);
  // Present(frame) that also reads back the window's pixels as shown, RGBA8 like a
  // Framebuffer (tests, without GL); false when they cannot be read.
  bool PresentAndRead(const Framebuffer& frame, std::vector<std::uint32_t>& out, int& width,
                      int& height);
  // Seconds since Open, real clock.
  [[nodiscard]] double Now() const;
  // The renderer in use (after StartRenderer, Gl only when its context works).
  [[nodiscard]] RendererKind rendererKind() const { return wanted_; }

 private:
  struct Letterbox {
    float x = 0.0F;
    float y = 0.0F;
    float scale = 1.0F;
  };
  [[nodiscard]] static Letterbox Fit(int width, int height);
  // Draws `frame` letterboxed, the bars filled, into the window's back buffer; false when it
  // cannot be shown.
  bool Compose(const Framebuffer& frame);
  [[nodiscard]] Point2 ToCanvas(int windowX, int windowY) const;
  void Close();
  // The window without GL: SDL's software renderer and the view texture.
  bool OpenSoftwareView(std::string* error);
  // A window with a GL ES 2.0 context; false (with the reason) when there is none.
  bool OpenGlView(std::string* why);
  bool CreateWindow(bool gl);
  void CloseGl();
  // Says why GL is not used, and switches to the software renderer on a new window.
  bool FallBackToSoftware(const std::string& why, std::string* error);
  // Whether GL raised an X error so far (the reason in `why`).
  [[nodiscard]] bool GlFailed(std::string* why) const;

  RendererKind wanted_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* backdrop_ = nullptr;  // the view shrunk, for the bars
  std::vector<std::uint32_t> backdropPixels_;
  std::unique_ptr<SdlAudio> audio_;
  std::unique_ptr<SoftwareRenderer> software_;
  void* glContext_ = nullptr;  // SDL_GLContext
  std::unique_ptr<GlApi> glApi_;
  std::unique_ptr<GlRenderer> gl_;
  std::unique_ptr<SdlXErrorTrap> glTrap_;  // while GL starts
  bool refresh_ = true;                    // the window needs the last frame shown again
  std::string fallback_;                   // why GL is not used, until said
  bool videoStarted_ = false;
  bool audioStarted_ = false;
  bool closed_ = false;
  std::uint64_t start_ = 0;
  double ticksPerSecond_ = 1.0;
  double nextFrame_ = -1.0;
  double lastFrame_ = -1.0;
};

}  // namespace engine
