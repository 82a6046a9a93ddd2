#pragma once
// A scale and opacity change after a start delay, once or back and forth for ever.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class Image;
}

class UISpread : public engine::Component {
 public:
  float Duration = 0.6F;  // seconds of one change
  float t = 0.0F;         // elapsed seconds (of the delay, then of the change)
  float delayStart = 0.0F;
  float fromScale = 1.0F;
  float toScale = 1.0F;
  float fromOpacity = 1.0F;
  float toOpacity = 1.0F;
  bool repeating = false;
  engine::Image* image = nullptr;  // the image of the same object
  bool enableAnimating = true;
  engine::Point3 frSc{1.0F, 1.0F, 1.0F};
  engine::Point3 toSc{1.0F, 1.0F, 1.0F};
  bool starting = false;  // the start delay has passed

  void OnFirstFrame() override;
  void OnFrame() override;

  // Starts over from the beginning, animating again.
  void Reset();
  void StopAction() { enableAnimating = false; }
  [[nodiscard]] bool EnableAnimating() const { return enableAnimating; }
  void EnableAnimating(bool on) { enableAnimating = on; }
  [[nodiscard]] bool DoneAnimate() const { return t >= Duration; }
  // Keeps the image's red, green and blue.
  void SetOpacity(float opacity);

 private:
  void Begin();
};
