#pragma once
// The phone-browser backend: the page's canvas filling the page in any orientation, its
// backing store at the screen's density (devicePixelRatio), the view letterboxed in it;
// touch and mouse mapped into the view, Escape as the back key; the page's visibility; the
// animation-frame clock; Web Audio. The page calls the frame step once per animation frame.
//
// A lost WebGL context (phones drop the GPU's memory of a background page) pauses the game
// the way leaving it does and stops the drawing; when the context comes back every GL object
// is made again and the next frame is drawn. If it does not come back within a few seconds,
// the software renderer draws instead, on a 2-D canvas of its own. A phone held sideways
// where the view would be too narrow to play shows the page's "turn upright" card and
// pauses the game the same way until it turns back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/Backend.h"
#include "platform/backends/web/WebLetterbox.h"
#include "platform/backends/web/WebScreen.h"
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
  // StartRenderer's first steps, each a task ahead of it: the WebGL context (the first call),
  // then the shaders handed to it to compile (the second), which it does while the page is
  // free. The browser's first paint of the new context reads the canvas back, which waits for
  // every GL command given by then: the compiling must not be among them.
  void BeginRenderer(Resources& resources);
  // Once: later calls keep the renderer started first.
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

  // While held, a drawn frame is not shown: it waits. Where the browser reads every WebGL
  // frame back when it paints (a CPU-drawn WebGL), and so waits for the GPU to draw it, that
  // lets a long first frame be split into tasks: the step, the GPU's drawing (DrawingDone),
  // showing it. Letting go shows the waiting frame, and the next frame counts as one frame.
  void HoldFrames(bool on);
  // True once the GPU has drawn what was given to it (see WebView::Settled): asked each frame
  // until it is, so the page never stalls on the GPU where the GPU can be asked.
  bool DrawingDone();
  // True once the shaders BeginRenderer handed over are compiled (see WebView::Compiled), so
  // StartRenderer does not wait for the compiler.
  bool RendererCompiled();
  // One short step of the renderer's preparation before the first frame, in a task of its
  // own; true while steps are left.
  bool WarmUpRenderer();
  [[nodiscard]] bool hidden() const { return hidden_; }
  // Called as soon as the page goes to the background, before it stops getting frames.
  void setHiddenHook(std::function<void()> hook) { hiddenHook_ = std::move(hook); }
  [[nodiscard]] const WebLetterbox& letterbox() const { return box_; }
  // Milliseconds spent drawing and showing frames since the start: from the start of a
  // frame's drawing to the end of the frame.
  [[nodiscard]] double drawMs() const { return drawMs_; }
  // An animation frame begins and ends, at these clock readings (ms): the frame time is taken
  // from the first, and the draw time ends at the second, with no clock reading of their own.
  void BeginFrame(double nowMs) {
    frameStartMs_ = nowMs;
    drawStartMs_ = -1.0;
  }
  void EndFrame(double nowMs);
  [[nodiscard]] RendererKind rendererKind() const { return kind_; }
  // The WebGL context is lost and not yet back (nor replaced).
  [[nodiscard]] bool contextLost() const { return contextLost_; }
  // Times the GL objects were made again on a restored context.
  [[nodiscard]] int restores() const { return restores_; }
  // The "turn upright" card is shown.
  [[nodiscard]] bool upright() const { return screen_.uprightShown(); }

  // Event side (called from the page's handlers).
  enum class Pointer : std::uint8_t { Down, Up, Move, Cancel };
  // One finger drives the pointer: the first to touch, until it lifts.
  void OnTouch(Pointer kind, long id, float cssX, float cssY);
  void OnMouse(Pointer kind, float cssX, float cssY);
  void OnBackKey();
  void OnVisibility(bool hidden);
  void OnContextLost();
  void OnContextRestored();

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
    void Prepare(const Texture& tex) override;

   private:
    WebBackend& owner_;
  };
  void FollowCanvasSize();
  // Touches and the mouse on the page's canvas.
  void ListenToCanvas();
  // The software renderer on a canvas of its own in place of the lost WebGL one.
  void DrawInSoftware();
  [[nodiscard]] bool drawing() const;

  RendererKind kind_;
  Resources* resources_ = nullptr;
  std::unique_ptr<WebAudio> audio_;
  std::unique_ptr<WebView> view_;
  std::unique_ptr<WebView> begun_;  // by BeginRenderer, until StartRenderer
  bool beginFailed_ = false;
  std::string beginWhy_;
  TimedRenderer renderer_{*this};
  std::vector<Pending> pending_;
  std::vector<WindowEvent> windowEvents_;
  std::function<void()> hiddenHook_;
  bool backPending_ = false;
  WebLetterbox box_;
  WebScreen screen_;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  double last_ = -1.0;
  double drawMs_ = 0.0;
  double frameStartMs_ = -1.0;  // of the frame under way (see BeginFrame), or -1
  double drawStartMs_ = -1.0;   // when its drawing began, or -1
  bool hidden_ = false;
  bool held_ = false;
  bool fitted_ = false;  // the view knows the letterbox's size
  bool contextLost_ = false;
  double lostAt_ = 0.0;  // ms, the page's clock
  int restores_ = 0;
  bool touchActive_ = false;
  long touchId_ = -1;
};

}  // namespace engine
