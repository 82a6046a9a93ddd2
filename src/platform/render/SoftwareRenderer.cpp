/*
 * Repaints a CPU framebuffer where the recorder reports damage. Draw takes the draw list and its
 * damage, saves the old pixels there unless the whole view is damaged, cuts the rectangles into
 * bands and runs the full list once per band, on the calling thread or through the workers. Bands
 * cut from one rectangle share no row, and each band has its own slot buffer. Afterwards the saved
 * pixels decide whether the frame counts as new.
 */
#include "platform/render/SoftwareRenderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <thread>

#include "platform/core/RuntimeConfig.h"
#include "platform/render/Pixel.h"
#include "platform/services/Resources.h"

namespace engine {

namespace {

constexpr int kMaxThreads = 4;
constexpr int kBandsWithHelpers = 16;

}  // namespace

// frame_ is declared before workers_ and recorder_, so its size is ready when the recorder is
// built. The calling thread draws too, hence the minus one: 8 cores clamp to 4 threads, so 3
// helpers. hardware_concurrency may return 0, which the clamp lifts to 1.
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
  // Each damaged rectangle is cut into at most kBandsWithHelpers bands.
  const std::size_t most = static_cast<std::size_t>(kBandsWithHelpers) * Damage::kMaxRects;
  bands_.reserve(most);
  bandSlots_.resize(most);
}

SoftwareRenderer::~SoftwareRenderer() = default;

bool SoftwareRenderer::Draw(Scene& scene) {
  drawnPixels_ = 0;
  lastThreads_ = 0;
  if (!recorder_.Record(scene)) {
    return false;
  }
  const Damage& damage = recorder_.damage();
  drawnPixels_ = damage.area();
  // What the damaged part showed, to tell afterwards whether any pixel came out different.
  if (!damage.whole()) {
    Keep(damage);
  }
  // A single-threaded plan and a threaded one differ, so this is decided before the bands are cut.
  const bool threaded = workers_.helpers() > 0 && drawnPixels_ >= kThreadedArea;
  PlanBands(damage, threaded);
  const auto slots = static_cast<std::size_t>(recorder_.list().slots());
  for (std::size_t b = 0; b < bands_.size(); ++b) {
    // Done before the bands run, so the outer vector and its buffers' sizes are settled when
    // threads start using them.
    bandSlots_[b].resize(slots);
  }
  if (threaded) {
    workers_.Run(static_cast<int>(bands_.size()), &SoftwareRenderer::DrawBand, this);
  } else {
    for (int b = 0; b < static_cast<int>(bands_.size()); ++b) {
      DrawBand(this, b);
    }
  }
  lastThreads_ = threaded ? workers_.helpers() + 1 : 1;
  // A small change often draws the same pixels (the clock's bar shrinks by a twentieth of a
  // pixel a frame): then there is nothing new to show.
  if (!damage.whole() && SameAsKept(damage)) {
    return false;
  }
  ++drawnFrames_;
  // Reached when the whole view was damaged, which is not compared, or when some pixel differs.
  MarkNewFrame();
  return true;
}

// Packs the rectangles' rows end to end with no gaps; SameAsKept must walk them in the same order.
// The buffer holds damage.area() pixels, so that must cover the sum of the rectangles.
void SoftwareRenderer::Keep(const Damage& damage) {
  kept_.resize(static_cast<std::size_t>(damage.area()));
  std::uint32_t* out = kept_.data();
  for (int i = 0; i < damage.count(); ++i) {
    const PixelRect r = damage.rect(i);
    const auto w = static_cast<std::size_t>(r.x1 - r.x0);
    for (int y = r.y0; y < r.y1; ++y) {
      const std::uint32_t* row = frame_.pixels.data() + static_cast<std::size_t>(y) * frame_.width;
      std::memcpy(out, row + r.x0, w * sizeof(std::uint32_t));
      out += w;
    }
  }
}

bool SoftwareRenderer::SameAsKept(const Damage& damage) const {
  const std::uint32_t* kept = kept_.data();
  for (int i = 0; i < damage.count(); ++i) {
    const PixelRect r = damage.rect(i);
    const auto w = static_cast<std::size_t>(r.x1 - r.x0);
    for (int y = r.y0; y < r.y1; ++y) {
      const std::uint32_t* row = frame_.pixels.data() + static_cast<std::size_t>(y) * frame_.width;
      if (std::memcmp(kept, row + r.x0, w * sizeof(std::uint32_t)) != 0) {
        return false;
      }
      kept += w;
    }
  }
  return true;
}

void SoftwareRenderer::PlanBands(const Damage& damage, bool threaded) {
  bands_.clear();
  // With helpers, more bands than threads so that they share the work evenly: bands of about
  // the same number of pixels over all rectangles.
  const std::int64_t perBand =
      threaded ? std::max<std::int64_t>(1, damage.area() / kBandsWithHelpers) : damage.area() + 1;
  for (int i = 0; i < damage.count(); ++i) {
    const PixelRect r = damage.rect(i);
    const int rows = r.y1 - r.y0;
    // Rounds up: 307200 damaged pixels give a quota of 19200, and a rectangle of 20000 asks for 2
    // bands.
    const auto wanted = static_cast<int>((r.area() + perBand - 1) / perBand);
    // A band needs at least one row. The rectangle must not be empty, as std::clamp needs its
    // upper limit to be no lower than 1.
    const int count = std::clamp(wanted, 1, std::min(rows, kBandsWithHelpers));
    for (int b = 0; b < count; ++b) {
      // Each band starts where the one before ends, whatever the rounding: 10 rows in 4 bands
      // split at 0, 2, 5, 7 and 10.
      bands_.push_back({r.x0, r.y0 + rows * b / count, r.x1, r.y0 + rows * (b + 1) / count});
    }
  }
}

// Static with an untyped pointer so that the workers can call it as a plain function; the serial
// loop uses it the same way.
void SoftwareRenderer::DrawBand(void* self, int band) {
  auto* r = static_cast<SoftwareRenderer*>(self);
  const auto b = static_cast<std::size_t>(band);
  const PixelRect& area = r->bands_[b];
  Rasterizer raster(r->frame_, r->depth_.data(), area.y0, area.y1, area.x0, area.x1);
  r->recorder_.list().Run(raster, r->bandSlots_[b]);
}

bool SoftwareRenderer::SaveScreenshot(const std::string& pngPath) {
  return WritePng(pngPath, frame_.width, frame_.height, frame_.pixels.data());
}

}  // namespace engine
