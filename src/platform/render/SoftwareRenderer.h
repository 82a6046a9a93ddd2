#pragma once
// Draws the whole view of a scene into memory from the frame recorder's draw list.
// Shared by the window and the headless backend, and the reference for the GPU renderer.
//
// It keeps the last frame and draws again only where the recorder says the view changed: a
// frame equal to the one before is not drawn at all. A large area is split into bands of rows
// drawn by the calling thread and a few helpers, a small one is drawn by the calling thread
// alone (waking helpers costs more than they save there); the picture depends neither on how
// many threads draw it nor on how much of it is drawn again.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/BandWorkers.h"
#include "platform/render/FrameRecorder.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/Renderer.h"

namespace engine {

class Resources;
class Scene;

class SoftwareRenderer : public Renderer {
 public:
  // Opens the interface font (TrueType, read from its file). `threads` draw each frame
  // (0: up to four, as the machine has cores). The frame has the configured view size.
  explicit SoftwareRenderer(Resources& resources, int threads = 0);
  ~SoftwareRenderer() override;

  // False when the frame showed nothing new: unchanged, or drawn again where it changed with
  // every pixel as it was.
  bool Draw(Scene& scene) override;
  // The next Draw draws, changed or not.
  void Invalidate() override { recorder_.Invalidate(); }
  void Prepare(const Texture& tex) override { recorder_.Prepare(tex); }
  [[nodiscard]] const Framebuffer& frame() const { return frame_; }
  bool SaveScreenshot(const std::string& pngPath) override;
  [[nodiscard]] int threads() const { return workers_.helpers() + 1; }
  // Draws that drew something new since the renderer was made: a viewer that saw the one
  // before this one can copy only the damaged part.
  [[nodiscard]] std::uint64_t drawnFrames() const { return drawnFrames_; }
  // Where the last Draw that drew drew again.
  [[nodiscard]] const Damage& damage() const { return recorder_.damage(); }
  // Pixels the last Draw drew, and the threads that drew them (none when nothing changed).
  [[nodiscard]] std::int64_t drawnPixels() const { return drawnPixels_; }
  [[nodiscard]] int lastThreads() const { return lastThreads_; }
  // Damage below this many pixels is drawn by the calling thread alone: it takes about a
  // millisecond there (bench: BM_DamagedSquare), the band threads save a fraction of that at
  // the cost of waking three threads and of walking the list once a band.
  static constexpr std::int64_t kThreadedArea = 64 * 1024;

 private:
  static void DrawBand(void* self, int band);
  // Cuts the damaged rectangles into bands_: a rectangle each on one thread, or bands of about
  // equal size for the helpers to share.
  void PlanBands(const Damage& damage, bool threaded);
  // The damaged part's pixels before drawing, and whether they came out the same.
  void Keep(const Damage& damage);
  [[nodiscard]] bool SameAsKept(const Damage& damage) const;

  Framebuffer frame_;
  std::vector<float> depth_;
  std::vector<PixelRect> bands_;
  std::vector<std::vector<std::uint8_t>> bandSlots_;
  std::int64_t drawnPixels_ = 0;
  std::uint64_t drawnFrames_ = 0;
  std::vector<std::uint32_t> kept_;
  int lastThreads_ = 0;
  BandWorkers workers_;
  FrameRecorder recorder_;
};

}  // namespace engine
