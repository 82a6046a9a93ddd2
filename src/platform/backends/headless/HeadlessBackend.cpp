/*
 * Hands queued window events out through Poll and keeps a software renderer for pictures.
 * StartRenderer must run before renderer(), which gives null until then; calling it again keeps
 * the first renderer.
 */
#include "platform/backends/headless/HeadlessBackend.h"

#include "platform/core/RuntimeConfig.h"
#include "platform/render/SoftwareRenderer.h"

namespace engine {

namespace {

float DefaultFrameTime() {
  // A target of 50 gives 0.02 s; zero or less counts as 60, so nothing divides by zero.
  const int fps = runtimeConfig().targetFrameRate;
  return 1.0F / static_cast<float>(fps > 0 ? fps : 60);
}

}  // namespace

HeadlessBackend::HeadlessBackend(float frameTime)
    : frameTime_(frameTime > 0.0F ? frameTime : DefaultFrameTime()),
      size_{runtimeConfig().windowWidth, runtimeConfig().windowHeight} {}

HeadlessBackend::~HeadlessBackend() = default;

bool HeadlessBackend::Open(std::string* /*error*/) { return true; }

bool HeadlessBackend::StartRenderer(Resources& resources, std::string* /*error*/) {
  if (!renderer_) {
    renderer_ = std::make_unique<SoftwareRenderer>(resources);
  }
  return true;
}

Renderer* HeadlessBackend::renderer() { return renderer_.get(); }

bool HeadlessBackend::Poll(Input& /*input*/, std::vector<WindowEvent>& events) {
  events.insert(events.end(), queued_.begin(), queued_.end());
  queued_.clear();
  // Events queued before Close are still delivered along with the false result.
  return !closed_;
}

void HeadlessBackend::Resize(int width, int height) {
  if (width > 0 && height > 0) {
    size_ = {width, height};
  }
}

}  // namespace engine
