#pragma once
// A stand-in main scene: camera, a background, the title and a cover that fades out over the
// first second. The component sits on the cover and runs the fade.
#include "platform/Component.h"
#include "platform/Routine.h"

namespace engine {
class Image;
}

class DemoScene : public engine::Component {
 public:
  // Seconds the cover takes to fade out.
  float fadeDuration = 1.0F;
  [[nodiscard]] float coverAlpha() const;
  void OnFirstFrame() override;

 private:
  engine::Routine FadeOut();
  engine::Image* cover_ = nullptr;
};
