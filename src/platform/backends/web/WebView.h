#pragma once
// What draws the view on the page's canvas, and shows it there letterboxed: WebGL through the
// GPU renderer, or, where a page has no WebGL (or lost it for good), the software renderer
// through a 2-D canvas context.
#include <memory>
#include <string>

#include "platform/backends/web/WebLetterbox.h"
#include "platform/render/Renderer.h"

namespace engine {

class Resources;

class WebView {
 public:
  virtual ~WebView() = default;
  // Valid while the view can draw (see drawing()).
  virtual Renderer& renderer() = 0;
  // False while a GL view's context is lost: nothing may be drawn or shown.
  [[nodiscard]] virtual bool drawing() const { return true; }
  // The letterbox changed: a view that can draws at its size in device pixels from now on.
  virtual void Fit(const WebLetterbox& /*box*/) {}
  // Shows the last drawn view in the letterbox of a canvas of that many device pixels.
  virtual void Show(const WebLetterbox& box, int drawableWidth, int drawableHeight) = 0;
  // True once what was drawn so far is done, asked without waiting where the GPU can be asked
  // (WebGL 2): the first call after drawing marks the point, later calls look whether the GPU
  // has passed it. Where it cannot be asked, the call waits for the GPU and answers true.
  virtual bool Settled() { return true; }
  // One short step of the GPU's preparation for drawing; true while steps are left. See
  // GlRenderer::WarmUp. Where the GPU cannot be asked without waiting, each step is waited for.
  virtual bool WarmUp() { return false; }
  // The GL context was lost: every GL object with it. The view stops drawing.
  virtual void ContextLost() {}
  // The context came back: every GL object is made again; false (with the reason) when that
  // fails. The next frame draws everything.
  virtual bool ContextRestored(std::string* /*error*/) { return true; }

  // A view made by BeginGl hands its shaders to the GL to compile (Begin), then becomes able
  // to draw (Start; false with the reason when it cannot), each in a task of its own.
  virtual void Begin() {}
  // True once the shaders Begin handed over are compiled, asked without waiting where the GL
  // can be asked; true where it cannot (Start then waits for them).
  virtual bool Compiled() { return true; }
  virtual bool Start(std::string* /*error*/) { return true; }

  // The WebGL view on the page's canvas (WebGL 2 where the page has it, else 1); nullptr (with
  // the reason) when the page has no WebGL or the GPU renderer cannot start on it.
  static std::unique_ptr<WebView> MakeGl(Resources& resources, std::string* error);
  // MakeGl's first part, for a task of its own: the WebGL context. nullptr (with the reason)
  // when the page has no WebGL; Begin and Start go on.
  static std::unique_ptr<WebView> BeginGl(Resources& resources, std::string* error);
  // The software view, on a 2-D canvas of its own laid over the page's one, which keeps
  // taking the touches (and may have had a WebGL context); nullptr when the page has no 2-D
  // canvas either.
  static std::unique_ptr<WebView> MakeSoftware(Resources& resources, std::string* error);
};

}  // namespace engine
