/*
 * Fits the fixed-shape view into a drawable of another shape, centred between bars, and converts
 * points between page CSS units and view units using the resulting box.
 */
#include "platform/web/WebLetterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

WebLetterbox WebLetterbox::Fit(int drawableWidth, int drawableHeight, float devicePerCss) {
  WebLetterbox box;
  box.devicePerCss = devicePerCss > 0.0F ? devicePerCss : 1.0F;
  if (drawableWidth <= 0 || drawableHeight <= 0) {
    return box;
  }
  // The smaller ratio lets the whole view fit; the other axis gets the bars.
  const float scale = std::min(static_cast<float>(drawableWidth) / kViewWidth,
                               static_cast<float>(drawableHeight) / kViewHeight);
  // Kept at 1 or more, since PageToView divides by the box's size.
  box.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(kViewWidth) * scale)));
  box.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(kViewHeight) * scale)));
  box.x = (drawableWidth - box.width) / 2;
  // GL counts rows from the bottom: the odd row of an uneven split goes to the top bar, as
  // the GPU renderer places the view.
  box.y = drawableHeight - box.height - (drawableHeight - box.height) / 2;
  return box;
}

// Goes from CSS to device pixels, then box offset, then view units. Nothing is clamped, so a point
// on a bar falls outside the view's range.
Point2 WebLetterbox::PageToView(Point2 css) const {
  const float dx = css.x * devicePerCss - static_cast<float>(x);
  const float dy = css.y * devicePerCss - static_cast<float>(y);
  return {dx * kViewWidth / static_cast<float>(width),
          dy * kViewHeight / static_cast<float>(height)};
}

// The inverse of PageToView, with its steps undone in reverse order.
Point2 WebLetterbox::ViewToPage(Point2 view) const {
  const float dx = static_cast<float>(x) + view.x * static_cast<float>(width) / kViewWidth;
  const float dy = static_cast<float>(y) + view.y * static_cast<float>(height) / kViewHeight;
  return {dx / devicePerCss, dy / devicePerCss};
}

}  // namespace engine
