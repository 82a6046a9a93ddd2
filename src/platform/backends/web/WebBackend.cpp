#include "platform/backends/web/WebBackend.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/backends/web/WebAudio.h"
#include "platform/backends/web/WebView.h"
#include "platform/core/Input.h"
#include "platform/core/Services.h"

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr float kFirstFrame = 1.0F / 60.0F;
// How long a lost WebGL context may take to come back before the software renderer takes
// over, in milliseconds of the page being shown.
constexpr double kRestoreWaitMs = 3000.0;
// A touch that was taken away (a system gesture, a call) lifts far outside the view, so it
// never counts as a tap.
constexpr float kNowhere = -100000.0F;

// clang-format off
// Whether the canvas's size (or the screen's density) may have changed since the last call:
// asking the page for the canvas's size every frame makes it work out its layout. A resize
// observer and the window's resizes say when; where there is no observer, always.
EM_JS(int, page_canvas_resized, (), {
  if (typeof ResizeObserver === "undefined") return 1;
  if (!Module.canvasSizeWatch) {
    var mark = function () { Module.canvasResized = true; };
    Module.canvasSizeWatch = new ResizeObserver(mark);
    Module.canvasSizeWatch.observe(document.querySelector("#canvas"));
    window.addEventListener("resize", mark);
    Module.canvasResized = true;
  }
  var resized = Module.canvasResized;
  Module.canvasResized = false;
  return resized ? 1 : 0;
});
// clang-format on

WebBackend::Pointer TouchKind(int eventType) {
  switch (eventType) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
      return WebBackend::Pointer::Down;
    case EMSCRIPTEN_EVENT_TOUCHEND:
      return WebBackend::Pointer::Up;
    case EMSCRIPTEN_EVENT_TOUCHMOVE:
      return WebBackend::Pointer::Move;
    default:
      return WebBackend::Pointer::Cancel;
  }
}

EM_BOOL OnTouchEvent(int eventType, const EmscriptenTouchEvent* e, void* user) {
  auto* backend = static_cast<WebBackend*>(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (t.isChanged != 0) {
      backend->OnTouch(TouchKind(eventType), t.identifier, static_cast<float>(t.targetX),
                       static_cast<float>(t.targetY));
    }
  }
  return EM_TRUE;  // no emulated mouse events follow
}

EM_BOOL OnMouseEvent(int eventType, const EmscriptenMouseEvent* e, void* user) {
  auto* backend = static_cast<WebBackend*>(user);
  if (eventType != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) {
    return EM_FALSE;
  }
  const WebBackend::Pointer kind =
      eventType == EMSCRIPTEN_EVENT_MOUSEDOWN ? WebBackend::Pointer::Down
      : eventType == EMSCRIPTEN_EVENT_MOUSEUP ? WebBackend::Pointer::Up
                                              : WebBackend::Pointer::Move;
  backend->OnMouse(kind, static_cast<float>(e->targetX), static_cast<float>(e->targetY));
  return EM_TRUE;
}

EM_BOOL OnKeyEvent(int /*eventType*/, const EmscriptenKeyboardEvent* e, void* user) {
  if (std::strcmp(e->key, "Escape") != 0 && std::strcmp(e->key, "GoBack") != 0) {
    return EM_FALSE;
  }
  if (e->repeat == 0) {
    static_cast<WebBackend*>(user)->OnBackKey();
  }
  return EM_TRUE;
}

EM_BOOL OnVisibilityEvent(int /*eventType*/, const EmscriptenVisibilityChangeEvent* e, void* user) {
  static_cast<WebBackend*>(user)->OnVisibility(e->hidden != 0);
  return EM_FALSE;
}

// True: the browser's default is prevented, which lets it restore the context.
EM_BOOL OnContextLostEvent(int /*eventType*/, const void* /*reserved*/, void* user) {
  static_cast<WebBackend*>(user)->OnContextLost();
  return EM_TRUE;
}

EM_BOOL OnContextRestoredEvent(int /*eventType*/, const void* /*reserved*/, void* user) {
  static_cast<WebBackend*>(user)->OnContextRestored();
  return EM_FALSE;
}

}  // namespace

WebBackend::WebBackend(RendererKind kind) : kind_(kind) {
  pending_.reserve(64);
  windowEvents_.reserve(8);
}

WebBackend::~WebBackend() { emscripten_html5_remove_all_event_listeners(); }

void WebBackend::ListenToCanvas() {
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouchEvent);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouchEvent);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouchEvent);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouchEvent);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouseEvent);
  emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, OnMouseEvent);
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, OnMouseEvent);
}

bool WebBackend::Open(std::string* /*error*/) {
  FollowCanvasSize();
  ListenToCanvas();
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKeyEvent);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibilityEvent);
  EmscriptenVisibilityChangeEvent now{};
  if (emscripten_get_visibility_status(&now) == EMSCRIPTEN_RESULT_SUCCESS) {
    hidden_ = now.hidden != 0;
  }
  audio_ = std::make_unique<WebAudio>();
  screen_.Install();
  return true;
}

AudioSystem* WebBackend::audio() { return audio_.get(); }

void WebBackend::BeginRenderer(Resources& resources) {
  if (kind_ != RendererKind::Gl || view_ != nullptr || beginFailed_) {
    return;
  }
  if (begun_ != nullptr) {
    begun_->Begin();
    return;
  }
  begun_ = WebView::BeginGl(resources, &beginWhy_);
  beginFailed_ = begun_ == nullptr;
}

bool WebBackend::StartRenderer(Resources& resources, std::string* error) {
  if (view_ != nullptr) {
    return true;
  }
  resources_ = &resources;
  std::string why;
  if (kind_ == RendererKind::Gl) {
    if (begun_ != nullptr) {
      view_ = std::move(begun_);
      if (!view_->Start(&why)) {
        view_.reset();
      }
    } else if (!beginFailed_) {
      view_ = WebView::MakeGl(resources, &why);
    } else {
      why = beginWhy_;
    }
    if (view_ == nullptr) {
      Log("renderer: " + why + "; drawing with the software renderer");
      kind_ = RendererKind::Software;
    } else {
      emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, OnContextLostEvent);
      emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE, OnContextRestoredEvent);
    }
  }
  if (view_ == nullptr) {
    view_ = WebView::MakeSoftware(resources, error);
  }
  return view_ != nullptr;
}

Renderer* WebBackend::renderer() { return view_ != nullptr ? &renderer_ : nullptr; }

bool WebBackend::drawing() const { return !hidden_ && view_ != nullptr && view_->drawing(); }

void WebBackend::OnContextLost() {
  if (view_ == nullptr || kind_ != RendererKind::Gl || contextLost_) {
    return;
  }
  Log("renderer: the WebGL context was lost; the game waits for it");
  contextLost_ = true;
  lostAt_ = emscripten_get_now();
  view_->ContextLost();
  // The next frame pauses the game, even if the context is back by then.
  windowEvents_.push_back({WindowEvent::Kind::FocusLost, 0, 0});
}

void WebBackend::OnContextRestored() {
  if (!contextLost_) {
    return;
  }
  std::string why;
  if (!view_->ContextRestored(&why)) {
    Log("renderer: the restored WebGL context cannot draw (" + why + ")");
    DrawInSoftware();
    return;
  }
  contextLost_ = false;
  ++restores_;
  renderer_.Invalidate();
  Log("renderer: the WebGL context is back");
}

void WebBackend::DrawInSoftware() {
  // Letting the GL context go takes every listener off its canvas: the touches come back.
  view_.reset();
  ListenToCanvas();
  contextLost_ = false;
  kind_ = RendererKind::Software;
  std::string why;
  view_ = WebView::MakeSoftware(*resources_, &why);
  if (view_ == nullptr) {
    Log("renderer: " + why + "; nothing can be drawn");
    return;
  }
  Log("renderer: no WebGL context came back; drawing with the software renderer");
  view_->Fit(box_);
  renderer_.Invalidate();
}

bool WebBackend::TimedRenderer::Draw(Scene& scene) {
  if (!owner_.drawing()) {
    return false;
  }
  if (owner_.drawStartMs_ < 0.0) {
    owner_.drawStartMs_ = emscripten_get_now();
  }
  Renderer& inner = owner_.view_->renderer();
  const bool drawn = inner.Draw(scene);
  if (inner.TakeNewFrame()) {
    MarkNewFrame();
  }
  return drawn;
}

void WebBackend::TimedRenderer::Invalidate() {
  if (owner_.view_ != nullptr && owner_.view_->drawing()) {
    owner_.view_->renderer().Invalidate();
  }
}

void WebBackend::TimedRenderer::Prepare(const Texture& tex) {
  if (owner_.view_ != nullptr && owner_.view_->drawing()) {
    owner_.view_->renderer().Prepare(tex);
  }
}

bool WebBackend::TimedRenderer::SaveScreenshot(const std::string& pngPath) {
  return owner_.view_ != nullptr && owner_.view_->drawing() &&
         owner_.view_->renderer().SaveScreenshot(pngPath);
}

void WebBackend::FollowCanvasSize() {
  if (page_canvas_resized() == 0 && (fitted_ || view_ == nullptr)) {
    return;
  }
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  if (width != drawableWidth_ || height != drawableHeight_) {
    // A resized canvas starts blank: the next frame is drawn and shown whatever it holds.
    emscripten_set_canvas_element_size(kCanvas, width, height);
    renderer_.Invalidate();
    if (drawableWidth_ > 0) {
      windowEvents_.push_back({WindowEvent::Kind::Resized, width, height});
    }
    drawableWidth_ = width;
    drawableHeight_ = height;
  }
  const float devicePerCss =
      cssWidth > 0.0 ? static_cast<float>(width / cssWidth) : static_cast<float>(ratio);
  const WebLetterbox box = WebLetterbox::Fit(width, height, devicePerCss);
  if (view_ != nullptr && (box.width != box_.width || box.height != box_.height || !fitted_)) {
    view_->Fit(box);
    fitted_ = true;
  }
  box_ = box;
  screen_.ShowUpright(screen_.TooNarrow(static_cast<float>(cssWidth), static_cast<float>(cssHeight),
                                        static_cast<float>(box.width) / devicePerCss));
}

bool WebBackend::Poll(Input& input, std::vector<WindowEvent>& events) {
  FollowCanvasSize();
  if (contextLost_ && emscripten_get_now() - lostAt_ > kRestoreWaitMs) {
    DrawInSoftware();
  }
  // While the player cannot see the game, it is paused as when they leave it, on every frame
  // so that a pause that could not open yet (a level's entrance) opens once it can.
  if (contextLost_ || screen_.uprightShown()) {
    windowEvents_.push_back({WindowEvent::Kind::FocusLost, 0, 0});
  }
  for (const Pending& p : pending_) {
    const Point2 view =
        p.kind == Pointer::Cancel ? Point2{kNowhere, kNowhere} : box_.PageToView(p.css);
    switch (p.kind) {
      case Pointer::Down:
        input.PointerDown(view);
        break;
      case Pointer::Up:
      case Pointer::Cancel:
        input.PointerUp(view);
        break;
      case Pointer::Move:
        input.PointerMove(view);
        break;
    }
  }
  pending_.clear();
  if (backPending_) {
    input.BackKey();
    backPending_ = false;
  }
  events.insert(events.end(), windowEvents_.begin(), windowEvents_.end());
  windowEvents_.clear();
  return true;
}

float WebBackend::FrameTime() {
  if (hidden_) {
    last_ = -1.0;
    return kFirstFrame;
  }
  const double now = (frameStartMs_ >= 0.0 ? frameStartMs_ : emscripten_get_now()) / 1000.0;
  const float dt = last_ < 0.0 ? kFirstFrame : static_cast<float>(now - last_);
  last_ = now;
  return dt;
}

void WebBackend::HoldFrames(bool on) {
  if (held_ && !on) {
    last_ = -1.0;
  }
  held_ = on;
}

bool WebBackend::WarmUpRenderer() { return drawing() && view_->WarmUp(); }

bool WebBackend::RendererCompiled() { return begun_ == nullptr || begun_->Compiled(); }

bool WebBackend::DrawingDone() { return !drawing() || view_->Settled(); }

void WebBackend::Present() {
  if (held_) {
    return;
  }
  // A frame equal to the one shown is not shown again: the canvas keeps it.
  if (!drawing() || !renderer_.TakeNewFrame()) {
    return;
  }
  if (drawStartMs_ < 0.0) {
    drawStartMs_ = emscripten_get_now();
  }
  view_->Show(box_, drawableWidth_, drawableHeight_);
}

void WebBackend::EndFrame(double nowMs) {
  if (drawStartMs_ >= 0.0) {
    drawMs_ += nowMs - drawStartMs_;
  }
  drawStartMs_ = -1.0;
  frameStartMs_ = -1.0;
}

WindowSize WebBackend::windowSize() const { return {drawableWidth_, drawableHeight_}; }

void WebBackend::OnTouch(Pointer kind, long id, float cssX, float cssY) {
  if (kind == Pointer::Down) {
    if (touchActive_) {
      return;  // a second finger does nothing
    }
    touchActive_ = true;
    touchId_ = id;
  } else if (!touchActive_ || id != touchId_) {
    return;
  } else if (kind != Pointer::Move) {
    touchActive_ = false;
  }
  pending_.push_back({kind, {cssX, cssY}});
}

void WebBackend::OnMouse(Pointer kind, float cssX, float cssY) {
  pending_.push_back({kind, {cssX, cssY}});
}

void WebBackend::OnBackKey() { backPending_ = true; }

void WebBackend::OnVisibility(bool hidden) {
  const bool left = hidden && !hidden_;
  const bool back = !hidden && hidden_;
  hidden_ = hidden;
  // The next frame counts as one frame, however long the page was away.
  last_ = -1.0;
  if (back && contextLost_) {
    // The browser may restore a context once the page is shown again: it gets the full wait.
    lostAt_ = emscripten_get_now();
  }
  if (audio_ != nullptr) {
    audio_->SetPageHidden(hidden);
  }
  if (left) {
    windowEvents_.push_back({WindowEvent::Kind::Minimised, 0, 0});
    if (hiddenHook_) {
      hiddenHook_();
    }
  } else if (back) {
    windowEvents_.push_back({WindowEvent::Kind::Restored, 0, 0});
    renderer_.Invalidate();
  }
}

}  // namespace engine
