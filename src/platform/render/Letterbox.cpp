/*
 * Works out the scaled, centred rectangle of a view inside a drawable area and converts pointer
 * positions through it. Fit keeps every size at one or more, so both conversions can divide by its
 * sizes without a check. They use the rounded width and height, each axis on its own, so they undo
 * each other up to float rounding.
 */
#include "platform/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::Fit(int viewWidth, int viewHeight, int drawableWidth, int drawableHeight,
                         float pixelsPerPoint) {
  Letterbox box;
  box.viewWidth = std::max(1, viewWidth);
  box.viewHeight = std::max(1, viewHeight);
  box.drawableWidth = std::max(1, drawableWidth);
  box.drawableHeight = std::max(1, drawableHeight);
  box.width = box.viewWidth;
  box.height = box.viewHeight;
  box.pixelsPerPoint = pixelsPerPoint > 0.0F ? pixelsPerPoint : 1.0F;
  if (drawableWidth <= 0 || drawableHeight <= 0) {
    box.drawableWidth = box.viewWidth;
    box.drawableHeight = box.viewHeight;
    return box;
  }
  const auto viewW = static_cast<float>(box.viewWidth);
  const auto viewH = static_cast<float>(box.viewHeight);
  // The tighter axis decides: a 320 x 180 view in 1000 x 700 scales by 3.125 to 1000 x 563, and of
  // the 137 spare rows 68 go below and 69 above.
  const float scale = std::min(static_cast<float>(drawableWidth) / viewW,
                               static_cast<float>(drawableHeight) / viewH);
  box.width = std::max(1, static_cast<int>(std::lround(viewW * scale)));
  box.height = std::max(1, static_cast<int>(std::lround(viewH * scale)));
  box.x = (drawableWidth - box.width) / 2;
  box.y = drawableHeight - box.height - (drawableHeight - box.height) / 2;
  return box;
}

// Not clamped: a point over a bar maps below zero or past the view's size.
Point2 Letterbox::PointToView(Point2 point) const {
  const float dx = point.x * pixelsPerPoint - static_cast<float>(x);
  const float dy = point.y * pixelsPerPoint - static_cast<float>(y);
  return {dx * static_cast<float>(viewWidth) / static_cast<float>(width),
          dy * static_cast<float>(viewHeight) / static_cast<float>(height)};
}

Point2 Letterbox::ViewToPoint(Point2 view) const {
  const float dx =
      static_cast<float>(x) + view.x * static_cast<float>(width) / static_cast<float>(viewWidth);
  const float dy =
      static_cast<float>(y) + view.y * static_cast<float>(height) / static_cast<float>(viewHeight);
  return {dx / pixelsPerPoint, dy / pixelsPerPoint};
}

}  // namespace engine
