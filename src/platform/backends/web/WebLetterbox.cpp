/*
 * Fits the configured view, its size read at each call, to the canvas through the shared letterbox
 * arithmetic.
 */
#include "platform/backends/web/WebLetterbox.h"

#include "platform/core/RuntimeConfig.h"

namespace engine {

WebLetterbox WebLetterbox::Fit(int drawableWidth, int drawableHeight, float devicePerCss) {
  const RuntimeConfig& config = runtimeConfig();
  WebLetterbox box;
  // Assigning the base part fills the whole box, as WebLetterbox adds no fields.
  static_cast<Letterbox&>(box) = Letterbox::Fit(config.viewWidth, config.viewHeight, drawableWidth,
                                                drawableHeight, devicePerCss);
  return box;
}

}  // namespace engine
