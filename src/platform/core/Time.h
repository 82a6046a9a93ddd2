#pragma once
// Frame time, time scale, real-time clock and the target frame rate.
#include <cstdint>

namespace engine {

class Time {
 public:
  // Scaled duration of the last frame; 0 while the time scale is 0.
  [[nodiscard]] float deltaTime() const { return deltaTime_; }
  [[nodiscard]] float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  [[nodiscard]] float timeScale() const { return pendingScale_; }
  // Takes effect from the next frame.
  void setTimeScale(float s) { pendingScale_ = s < 0.0F ? 0.0F : s; }
  // Seconds since start: the sum of the frame times so far.
  [[nodiscard]] double realtimeSinceStartup() const { return realtime_; }
  [[nodiscard]] std::uint64_t frameCount() const { return frame_; }
  [[nodiscard]] int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Runtime side: starts frame `frame` that lasted `unscaledDt` seconds.
  void BeginFrame(std::uint64_t frame, float unscaledDt) {
    frame_ = frame;
    unscaledDeltaTime_ = unscaledDt;
    frameScale_ = pendingScale_;
    deltaTime_ = unscaledDt * frameScale_;
    realtime_ += unscaledDt;
  }

 private:
  float deltaTime_ = 0.0F;
  float unscaledDeltaTime_ = 0.0F;
  float frameScale_ = 1.0F;
  float pendingScale_ = 1.0F;
  double realtime_ = 0.0;
  std::uint64_t frame_ = 0;
  int targetFrameRate_ = 60;
};

}  // namespace engine
