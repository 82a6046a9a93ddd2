#include "platform/backends/web/WebView.h"

#include <emscripten/em_js.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <memory>

#include "platform/backends/web/WebCanvas2d.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlRenderer.h"

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";

// clang-format off
// Whether the GPU has done the work given to the current context so far, asked without
// waiting: 1 done, 0 not yet (the first call marks the point with a fence), -1 when the
// context has no fences (WebGL 1). A lost context has nothing left to do.
EM_JS(int, page_gpu_settled, (), {
  var gl = GLctx;
  if (!gl || !gl.fenceSync) return -1;
  if (gl.isContextLost()) { Module.gpuFence = null; return 1; }
  if (!Module.gpuFence) {
    Module.gpuFence = gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl.flush();
    return 0;
  }
  if (gl.getSyncParameter(Module.gpuFence, gl.SYNC_STATUS) !== gl.SIGNALED) return 0;
  gl.deleteSync(Module.gpuFence);
  Module.gpuFence = null;
  return 1;
});

EM_JS(int, page_gpu_has_fences, (), { return GLctx && GLctx.fenceSync ? 1 : 0; });

// Hands the frame's commands to the GPU now. Without it they wait until the browser composites
// the canvas and then reads it back at once, so the GPU's work on the frame and the rest of the
// main thread's run one after the other; given now, the GPU draws while the browser lays out
// and paints the page. Measured in headless Chromium at device scale 3 with the CPU slowed four
// times, while pairs burst: 21.1 frames a second before, 24.4 after.
EM_JS(void, page_gl_flush, (), { if (GLctx) GLctx.flush(); });
// clang-format on

class GlView : public WebView {
 public:
  GlView(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context, Resources& resources)
      : context_(context), resources_(resources), api_(GlApi::Direct()) {}
  // The renderer deletes its GL objects while the context still exists.
  ~GlView() override {
    gl_.reset();
    emscripten_webgl_destroy_context(context_);
  }
  GlView(const GlView&) = delete;
  GlView& operator=(const GlView&) = delete;

  // The renderer, its shaders handed to the GL to compile (see GlRenderer::BeginInit).
  void Begin() override {
    emscripten_webgl_make_context_current(context_);
    asksCompiler_ = emscripten_webgl_enable_extension(context_, "KHR_parallel_shader_compile");
    pending_ = std::make_unique<GlRenderer>(resources_, api_);
    pending_->BeginInit();
  }
  // Without the compiler's own answer, the GPU having passed the compile is as good: the
  // status asked afterwards needs no wait.
  bool Compiled() override {
    if (pending_ == nullptr) {
      return true;
    }
    return asksCompiler_ ? pending_->ShadersDone() : page_gpu_settled() != 0;
  }
  // Every GL object the view draws with: programs, view framebuffer, buffers, atlas pages
  // (the pictures and labels are uploaded again as they are drawn).
  bool Make(std::string* error) {
    if (pending_ == nullptr) {
      Begin();
    }
    std::unique_ptr<GlRenderer> gl = std::move(pending_);
    if (!gl->Init(error)) {
      return false;
    }
    // The canvas keeps its drawing buffer (see BeginGl): a frame copies only what changed.
    gl->setKeepsWindow(true);
    if (fitted_) {
      gl->SetResolution(box_.width, box_.height);
    }
    gl_ = std::move(gl);
    return true;
  }
  Renderer& renderer() override { return *gl_; }
  [[nodiscard]] bool drawing() const override { return gl_ != nullptr; }
  // Drawn at the screen's density, so lines and text are as sharp as the screen.
  void Fit(const WebLetterbox& box) override {
    box_ = box;
    fitted_ = true;
    if (gl_ != nullptr) {
      gl_->SetResolution(box.width, box.height);
    }
  }

  // The renderer fills the bars with the view shrunk and dimmed, as in the window.
  void Show(const WebLetterbox& /*box*/, int drawableWidth, int drawableHeight) override {
    if (gl_ != nullptr) {
      gl_->Present(drawableWidth, drawableHeight);
      page_gl_flush();
    }
  }
  bool Settled() override {
    if (gl_ == nullptr) {
      return true;
    }
    const int state = page_gpu_settled();
    if (state < 0) {
      gl_->Finish();
      return true;
    }
    return state == 1;
  }
  bool WarmUp() override {
    if (gl_ == nullptr) {
      return false;
    }
    // A GPU that can be asked works off every step in the background, given at once;
    // otherwise each step is waited for in a task of its own.
    if (page_gpu_has_fences() != 0) {
      while (gl_->WarmUp()) {
      }
      return false;
    }
    const bool more = gl_->WarmUp();
    gl_->Finish();
    return more;
  }
  // The lost context ignores the deletes: the renderer goes with its objects' names.
  void ContextLost() override { gl_.reset(); }
  bool ContextRestored(std::string* error) override { return gl_ != nullptr || Make(error); }
  bool Start(std::string* error) override { return gl_ != nullptr || Make(error); }

 private:
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
  Resources& resources_;
  GlApi api_;
  std::unique_ptr<GlRenderer> gl_;
  std::unique_ptr<GlRenderer> pending_;  // begun, not yet made
  WebLetterbox box_;
  bool fitted_ = false;
  bool asksCompiler_ = false;  // the GL says when a program is linked, without waiting
};

class SoftwareView : public WebView {
 public:
  explicit SoftwareView(Resources& resources) : software_(resources, 1) {}
  bool Open() { return canvas_.Open(); }
  Renderer& renderer() override { return software_; }
  void Show(const WebLetterbox& box, int drawableWidth, int drawableHeight) override {
    // Only what changed since the frame shown last, when that was the one drawn before.
    const std::uint64_t drawn = software_.drawnFrames();
    canvas_.Show(software_.frame(), box, drawableWidth, drawableHeight,
                 drawn == shown_ + 1 ? &software_.damage() : nullptr);
    shown_ = drawn;
  }

 private:
  SoftwareRenderer software_;
  std::uint64_t shown_ = 0;
  WebCanvas2d canvas_;
};

}  // namespace

std::unique_ptr<WebView> WebView::MakeGl(Resources& resources, std::string* error) {
  std::unique_ptr<WebView> view = BeginGl(resources, error);
  if (view == nullptr) {
    return nullptr;
  }
  view->Begin();
  if (!view->Start(error)) {
    return nullptr;
  }
  return view;
}

std::unique_ptr<WebView> WebView::BeginGl(Resources& resources, std::string* error) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_FALSE;  // the renderer draws into a view framebuffer with its own depth
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;
  attrs.premultipliedAlpha = EM_TRUE;
  // Kept from frame to frame, so that a frame needs to copy only the part of the view it
  // changed: measured in headless Chromium, keeping it costs nothing visible in the frame rate.
  attrs.preserveDrawingBuffer = EM_TRUE;
  // The renderer needs none of WebGL's extensions; turning each on would be a wait on the GPU.
  attrs.enableExtensionsByDefault = EM_FALSE;
  // WebGL 2 only for its fences (see Settled); the renderer draws with WebGL 1's calls.
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context <= 0) {
    attrs.majorVersion = 1;
    context = emscripten_webgl_create_context(kCanvas, &attrs);
  }
  if (context <= 0) {
    if (error != nullptr) {
      *error = "the page has no WebGL";
    }
    return nullptr;
  }
  return std::make_unique<GlView>(context, resources);
}

std::unique_ptr<WebView> WebView::MakeSoftware(Resources& resources, std::string* error) {
  auto view = std::make_unique<SoftwareView>(resources);
  if (!view->Open()) {
    if (error != nullptr) {
      *error = "the page's canvas cannot draw";
    }
    return nullptr;
  }
  return view;
}

}  // namespace engine
