#include "platform/backends/web/WebLetterbox.h"

#include <algorithm>
#include <cmath>

#include "platform/core/RuntimeConfig.h"

namespace engine {

WebLetterbox WebLetterbox::Fit(int drawableWidth, int drawableHeight, float devicePerCss) {
  WebLetterbox box;
  const RuntimeConfig& config = runtimeConfig();
  box.viewWidth = std::max(1, config.viewWidth);
  box.viewHeight = std::max(1, config.viewHeight);
  box.width = box.viewWidth;
  box.height = box.viewHeight;
  const auto viewW = static_cast<float>(box.viewWidth);
  const auto viewH = static_cast<float>(box.viewHeight);
  box.devicePerCss = devicePerCss > 0.0F ? devicePerCss : 1.0F;
  if (drawableWidth <= 0 || drawableHeight <= 0) {
    return box;
  }
  const float scale = std::min(static_cast<float>(drawableWidth) / viewW,
                               static_cast<float>(drawableHeight) / viewH);
  box.width = std::max(1, static_cast<int>(std::lround(viewW * scale)));
  box.height = std::max(1, static_cast<int>(std::lround(viewH * scale)));
  box.x = (drawableWidth - box.width) / 2;
  // GL counts rows from the bottom: the odd row of an uneven split goes to the top bar, as
  // the GPU renderer places the view.
  box.y = drawableHeight - box.height - (drawableHeight - box.height) / 2;
  return box;
}

Point2 WebLetterbox::PageToView(Point2 css) const {
  const float dx = css.x * devicePerCss - static_cast<float>(x);
  const float dy = css.y * devicePerCss - static_cast<float>(y);
  return {dx * static_cast<float>(viewWidth) / static_cast<float>(width),
          dy * static_cast<float>(viewHeight) / static_cast<float>(height)};
}

Point2 WebLetterbox::ViewToPage(Point2 view) const {
  const float dx =
      static_cast<float>(x) + view.x * static_cast<float>(width) / static_cast<float>(viewWidth);
  const float dy =
      static_cast<float>(y) + view.y * static_cast<float>(height) / static_cast<float>(viewHeight);
  return {dx / devicePerCss, dy / devicePerCss};
}

}  // namespace engine
