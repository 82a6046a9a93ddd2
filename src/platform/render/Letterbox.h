#pragma once
// Where the view sits in a window or on a page's canvas, for drawing it there and for turning
// pointer positions into view coordinates, so the two always agree: scaled uniformly to fit the
// drawable area (pixels), rounded to whole pixels and centred. An uneven split leaves the odd
// column to the right bar and the odd row to the top bar, on every backend alike.
#include "platform/core/Math.h"

namespace engine {

struct Letterbox {
  int viewWidth = 1;  // the view's own pixels
  int viewHeight = 1;
  int drawableWidth = 1;  // the window's or canvas's pixels
  int drawableHeight = 1;
  int x = 0;  // the view's top left corner in drawable pixels, rows counted from the top
  int y = 0;
  int width = 1;  // the view's size there
  int height = 1;
  float pixelsPerPoint = 1.0F;  // drawable pixels per pointer unit (window points, CSS pixels)

  static Letterbox Fit(int viewWidth, int viewHeight, int drawableWidth, int drawableHeight,
                       float pixelsPerPoint = 1.0F);

  // The view's lower edge counted from the drawable's bottom row (GL's viewport).
  [[nodiscard]] int bottom() const { return drawableHeight - y - height; }
  // True when the view leaves bars to fill.
  [[nodiscard]] bool HasBars() const {
    return x > 0 || y > 0 || width < drawableWidth || height < drawableHeight;
  }
  // A pointer position (origin top left) in view coordinates, and back.
  [[nodiscard]] Point2 PointToView(Point2 point) const;
  [[nodiscard]] Point2 ViewToPoint(Point2 view) const;
};

}  // namespace engine
