#pragma once
// The phone-browser backend: the page's canvas filling the page in any orientation, its
// backing store at the screen's density (devicePixelRatio), the view letterboxed in it;
// touch and mouse mapped into the view, Escape as the back key; the page's visibility; the
// animation-frame clock; Web Audio. The page calls the frame step once per animation frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/Backend.h"
#include "platform/backends/web/WebLetterbox.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace engine {

class WebAudio;
class WebView;

class WebBackend : public Backend {
 public:
  // `kind`: Gl falls back to Software (with one log line) where the page has no WebGL.
  explicit WebBackend(RendererKind kind = RendererKind::Gl);
  ~WebBackend() override;

  bool Open(std::string* error) override;
  AudioSystem* audio() override;
  bool StartRenderer(Resources& resources, std::string* error) override;
  Renderer* renderer() override;
  [[nodiscard]] bool showsFrames() const override { return true; }
  [[nodiscard]] bool realTime() const override { return true; }
  bool Poll(Input& input, std::vector<WindowEvent>& events) override;
  // One frame's worth on the first call, while the page is hidden and on the first call after
  // it came back, so the game's clock never jumps.
  float FrameTime() override;
  void Present() override;
  // The browser paces frames: the page returns to it between steps.
  void WaitForNextFrame(int /*targetFps*/) override {}
  // A page's size is the browser's to choose.
  void Resize(int /*width*/, int /*height*/) override {}
  [[nodiscard]] WindowSize windowSize() const override;

  [[nodiscard]] bool hidden() const { return hidden_; }
  // Called as soon as the page goes to the background, before it stops getting frames.
  void setHiddenHook(std::function<void()> hook) { hiddenHook_ = std::move(hook); }
  [[nodiscard]] const WebLetterbox& letterbox() const { return box_; }
  // Milliseconds spent drawing and showing frames since the start.
  [[nodiscard]] double drawMs() const { return drawMs_; }
  [[nodiscard]] RendererKind rendererKind() const { return kind_; }

  // Event side (called from the page's handlers).
  enum class Pointer : std::uint8_t { Down, Up, Move, Cancel };
  // One finger drives the pointer: the first to touch, until it lifts.
  void OnTouch(Pointer kind, long id, float cssX, float cssY);
  void OnMouse(Pointer kind, float cssX, float cssY);
  void OnBackKey();
  void OnVisibility(bool hidden);

 private:
  struct Pending {
    Pointer kind;
    Point2 css;
  };
  // Draws through the view's renderer, timed, and not at all while the page is hidden; a
  // frame is new when the view's renderer drew one.
  class TimedRenderer : public Renderer {
   public:
    explicit TimedRenderer(WebBackend& owner) : owner_(owner) {}
    bool Draw(Scene& scene) override;
    bool SaveScreenshot(const std::string& pngPath) override;
    void Invalidate() override;

   private:
    WebBackend& owner_;
  };
  void FollowCanvasSize();

  RendererKind kind_;
  std::unique_ptr<WebAudio> audio_;
  std::unique_ptr<WebView> view_;
  TimedRenderer renderer_{*this};
  std::vector<Pending> pending_;
  std::vector<WindowEvent> windowEvents_;
  std::function<void()> hiddenHook_;
  bool backPending_ = false;
  WebLetterbox box_;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  double last_ = -1.0;
  double drawMs_ = 0.0;
  bool hidden_ = false;
  bool fitted_ = false;  // the view knows the letterbox's size
  bool touchActive_ = false;
  long touchId_ = -1;
};

}  // namespace engine
