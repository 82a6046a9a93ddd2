/*
 * Replaces a frame time that is not positive by 1/60 and ignores empty window sizes.
 */
#include "platform/headless/HeadlessBackend.h"

namespace engine {

HeadlessBackend::HeadlessBackend(float frameTime)
    : frameTime_(frameTime > 0.0F ? frameTime : 1.0F / 60.0F) {}

void HeadlessBackend::Resize(int w, int h) {
  if (w > 0 && h > 0) {
    width_ = w;
    height_ = h;
  }
}

}  // namespace engine
