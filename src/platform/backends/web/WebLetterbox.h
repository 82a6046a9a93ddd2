#pragma once
// Where the view sits on the canvas: the letterbox every backend uses (render/Letterbox.h) in
// the canvas's backing store (device pixels), for the configured view; page points are CSS
// pixels relative to the canvas.
#include "platform/render/Letterbox.h"

namespace engine {

struct WebLetterbox : Letterbox {
  static WebLetterbox Fit(int drawableWidth, int drawableHeight, float devicePerCss);

  [[nodiscard]] Point2 PageToView(Point2 css) const { return PointToView(css); }
  [[nodiscard]] Point2 ViewToPage(Point2 view) const { return ViewToPoint(view); }
};

}  // namespace engine
