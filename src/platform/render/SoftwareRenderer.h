#pragma once
// Draws the whole view of a scene into memory from the frame recorder's draw list.
// Shared by the window and the headless backend, and the reference for the GPU renderer.
//
// The list is drawn in bands of rows by the calling thread and a few helpers; the picture does
// not depend on how many threads draw it. A frame equal to the one before is not drawn again.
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

  // False when the frame showed nothing new and was left as it was.
  bool Draw(Scene& scene) override;
  // The next Draw draws, changed or not.
  void Invalidate() override { recorder_.Invalidate(); }
  [[nodiscard]] const Framebuffer& frame() const { return frame_; }
  bool SaveScreenshot(const std::string& pngPath) override;
  [[nodiscard]] int threads() const { return workers_.helpers() + 1; }

 private:
  static void DrawBand(void* self, int band);

  Framebuffer frame_;
  std::vector<float> depth_;
  std::vector<Rasterizer> bands_;
  std::vector<std::vector<std::uint8_t>> bandSlots_;
  BandWorkers workers_;
  FrameRecorder recorder_;
};

}  // namespace engine
