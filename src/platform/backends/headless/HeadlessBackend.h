#pragma once
// The backend without a window or an audio device: frames last a fixed time and advance only
// as the frame step asks (reproducible runs), the view is drawn into memory by the software
// renderer only when a picture is wanted. Tests queue window events to see how the game
// takes them.
#include <memory>
#include <vector>

#include "platform/backends/Backend.h"

namespace engine {

class SoftwareRenderer;

class HeadlessBackend : public Backend {
 public:
  // `frameTime` <= 0: one frame at the configured target rate.
  explicit HeadlessBackend(float frameTime = 0.0F);
  ~HeadlessBackend() override;

  bool Open(std::string* error) override;
  AudioSystem* audio() override { return nullptr; }
  bool StartRenderer(Resources& resources, std::string* error) override;
  Renderer* renderer() override;
  [[nodiscard]] bool showsFrames() const override { return false; }
  [[nodiscard]] bool realTime() const override { return false; }
  bool Poll(Input& input, std::vector<WindowEvent>& events) override;
  float FrameTime() override { return frameTime_; }
  void Present() override {}
  void WaitForNextFrame(int /*targetFps*/) override {}
  // Records the size only; the view keeps its configured size.
  void Resize(int width, int height) override;
  [[nodiscard]] WindowSize windowSize() const override { return size_; }

  [[nodiscard]] float frameTime() const { return frameTime_; }
  // Delivered by the next Poll, as a window would.
  void QueueWindowEvent(WindowEvent event) { queued_.push_back(event); }
  // Closes the window at the next Poll.
  void Close() { closed_ = true; }

 private:
  float frameTime_;
  WindowSize size_;
  std::unique_ptr<SoftwareRenderer> renderer_;
  std::vector<WindowEvent> queued_;
  bool closed_ = false;
};

}  // namespace engine
