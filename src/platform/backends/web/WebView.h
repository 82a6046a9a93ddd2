#pragma once
// What draws the view on the page's canvas, and shows it there letterboxed: WebGL through the
// GPU renderer, or, where a page has no WebGL, the software renderer through the canvas's
// 2-D context.
#include <memory>
#include <string>

#include "platform/backends/web/WebLetterbox.h"
#include "platform/render/Renderer.h"

namespace engine {

class Resources;

class WebView {
 public:
  virtual ~WebView() = default;
  virtual Renderer& renderer() = 0;
  // The letterbox changed: a view that can draws at its size in device pixels from now on.
  virtual void Fit(const WebLetterbox& /*box*/) {}
  // Shows the last drawn view in the letterbox of a canvas of that many device pixels.
  virtual void Show(const WebLetterbox& box, int drawableWidth, int drawableHeight) = 0;

  // The WebGL view; nullptr (with the reason) when the page has no WebGL 1 or the GPU
  // renderer cannot start on it.
  static std::unique_ptr<WebView> MakeGl(Resources& resources, std::string* error);
  // The software view; nullptr when the canvas has no 2-D context either.
  static std::unique_ptr<WebView> MakeSoftware(Resources& resources, std::string* error);
};

}  // namespace engine
