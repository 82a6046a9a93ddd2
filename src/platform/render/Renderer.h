#pragma once
// Draws a whole scene into the view: the software renderer (into memory) or a GPU one (into
// the window's GL context). The backend that owns it shows what it drew (Backend::Present).
#include <string>

namespace engine {

class Scene;
struct Texture;

class Renderer {
 public:
  Renderer() = default;
  virtual ~Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The board's meshes through the main camera, then world canvases, then screen canvases.
  // False when the frame showed nothing new and was left as it was.
  virtual bool Draw(Scene& scene) = 0;
  // Writes the last drawn view to a PNG; false when it cannot be written.
  virtual bool SaveScreenshot(const std::string& pngPath) = 0;
  // The next Draw draws, changed or not.
  virtual void Invalidate() = 0;
  // Readies a picture for drawing (its smaller sizes) ahead of the frame that first shows it,
  // so that frame does not pay for it.
  virtual void Prepare(const Texture& /*tex*/) {}

  // True when a Draw since the last call changed the picture: a backend shows only such
  // frames, so a still screen costs no drawing and no presenting.
  bool TakeNewFrame() {
    const bool fresh = newFrame_;
    newFrame_ = false;
    return fresh;
  }

 protected:
  void MarkNewFrame() { newFrame_ = true; }

 private:
  bool newFrame_ = false;
};

}  // namespace engine
