#include "platform/render/SoftwareRenderer.h"

#include <algorithm>
#include <cstddef>
#include <thread>

#include "platform/core/RuntimeConfig.h"
#include "platform/render/Pixel.h"
#include "platform/services/Resources.h"

namespace engine {

namespace {

constexpr int kMaxThreads = 4;
constexpr int kBandsWithHelpers = 16;

}  // namespace

SoftwareRenderer::SoftwareRenderer(Resources& resources, int threads)
    : frame_{runtimeConfig().viewWidth, runtimeConfig().viewHeight, {}},
      workers_(
          std::clamp(threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency()),
                     1, kMaxThreads) -
          1),
      recorder_(resources, frame_.width, frame_.height) {
  const std::size_t count =
      static_cast<std::size_t>(frame_.width) * static_cast<std::size_t>(frame_.height);
  frame_.pixels.assign(count, pixel::Pack(0, 0, 0, 255));
  depth_.assign(count, 0.0F);
  // Alone, one band; with helpers, more bands than threads so that they share the work evenly.
  const int bandCount = workers_.helpers() > 0 ? kBandsWithHelpers : 1;
  bands_.reserve(static_cast<std::size_t>(bandCount));
  for (int b = 0; b < bandCount; ++b) {
    bands_.emplace_back(frame_, depth_.data(), frame_.height * b / bandCount,
                        frame_.height * (b + 1) / bandCount);
  }
  bandSlots_.resize(static_cast<std::size_t>(bandCount));
}

SoftwareRenderer::~SoftwareRenderer() = default;

bool SoftwareRenderer::Draw(Scene& scene) {
  if (!recorder_.Record(scene)) {
    return false;
  }
  const int slots = recorder_.list().slots();
  for (auto& s : bandSlots_) {
    s.resize(static_cast<std::size_t>(slots));
  }
  workers_.Run(static_cast<int>(bands_.size()), &SoftwareRenderer::DrawBand, this);
  MarkNewFrame();
  return true;
}

void SoftwareRenderer::DrawBand(void* self, int band) {
  auto* r = static_cast<SoftwareRenderer*>(self);
  const auto b = static_cast<std::size_t>(band);
  r->recorder_.list().Run(r->bands_[b], r->bandSlots_[b]);
}

bool SoftwareRenderer::SaveScreenshot(const std::string& pngPath) {
  return WritePng(pngPath, frame_.width, frame_.height, frame_.pixels.data());
}

}  // namespace engine
