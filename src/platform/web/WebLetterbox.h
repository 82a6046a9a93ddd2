#pragma once
// Where the view sits on the canvas: scaled uniformly to fit its backing store (device
// pixels), rounded to whole pixels and centred, as the window does it. Page points are CSS
// pixels relative to the canvas.
#include "platform/Math.h"

namespace engine {

struct WebLetterbox {
  static constexpr int kViewWidth = 640;
  static constexpr int kViewHeight = 1136;

  int x = 0;  // device pixels
  int y = 0;
  int width = kViewWidth;
  int height = kViewHeight;
  float devicePerCss = 1.0F;  // backing-store pixels per CSS pixel

  static WebLetterbox Fit(int drawableWidth, int drawableHeight, float devicePerCss);

  [[nodiscard]] Point2 PageToView(Point2 css) const;
  [[nodiscard]] Point2 ViewToPage(Point2 view) const;
};

}  // namespace engine
