#pragma once
// The backend without a window or an audio device: frames last a fixed time, the view is
// drawn into memory by the software renderer when asked.
namespace engine {

class HeadlessBackend {
 public:
  explicit HeadlessBackend(float frameTime = 1.0F / 60.0F);
  [[nodiscard]] float frameTime() const { return frameTime_; }
  // Records the window size only; the view is always 640 x 1136.
  void Resize(int w, int h);
  [[nodiscard]] int windowWidth() const { return width_; }
  [[nodiscard]] int windowHeight() const { return height_; }

 private:
  float frameTime_;
  int width_ = 450;
  int height_ = 800;
};

}  // namespace engine
