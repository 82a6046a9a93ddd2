#pragma once
// Where the view sits on the canvas: scaled uniformly to fit its backing store (device
// pixels), rounded to whole pixels and centred, as the window does it. Page points are CSS
// pixels relative to the canvas. The view's size is the runtime configuration's.
#include "platform/core/Math.h"

namespace engine {

struct WebLetterbox {
  int viewWidth = 1;  // canvas units
  int viewHeight = 1;
  int x = 0;  // device pixels
  int y = 0;
  int width = 1;
  int height = 1;
  float devicePerCss = 1.0F;  // backing-store pixels per CSS pixel

  static WebLetterbox Fit(int drawableWidth, int drawableHeight, float devicePerCss);

  [[nodiscard]] Point2 PageToView(Point2 css) const;
  [[nodiscard]] Point2 ViewToPage(Point2 view) const;
};

}  // namespace engine
