#include "platform/backends/web/WebView.h"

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

class GlView : public WebView {
 public:
  GlView(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context, Resources& resources)
      : context_(context),
        api_(GlApi::Direct()),
        gl_(std::make_unique<GlRenderer>(resources, api_)) {}
  // The renderer deletes its GL objects while the context still exists.
  ~GlView() override {
    gl_.reset();
    emscripten_webgl_destroy_context(context_);
  }
  GlView(const GlView&) = delete;
  GlView& operator=(const GlView&) = delete;

  bool Init(std::string* error) { return gl_->Init(error); }
  Renderer& renderer() override { return *gl_; }
  // Drawn at the screen's density, so lines and text are as sharp as the screen.
  void Fit(const WebLetterbox& box) override { gl_->SetResolution(box.width, box.height); }

  // The renderer fills the bars with the view shrunk and dimmed, as in the window.
  void Show(const WebLetterbox& /*box*/, int drawableWidth, int drawableHeight) override {
    gl_->Present(drawableWidth, drawableHeight);
  }

 private:
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
  GlApi api_;
  std::unique_ptr<GlRenderer> gl_;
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
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_FALSE;  // the renderer draws into a view framebuffer with its own depth
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;
  attrs.premultipliedAlpha = EM_TRUE;
  attrs.preserveDrawingBuffer = EM_FALSE;
  attrs.majorVersion = 1;
  attrs.minorVersion = 0;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context <= 0) {
    if (error != nullptr) {
      *error = "the page has no WebGL";
    }
    return nullptr;
  }
  emscripten_webgl_make_context_current(context);
  auto view = std::make_unique<GlView>(context, resources);
  if (!view->Init(error)) {
    return nullptr;
  }
  return view;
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
