#pragma once
// One level-select cell: locked, or open with its number and best stars. A tap on an open cell
// zooms it and starts its level; only the first tap after a screen reset counts.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/routines/Routine.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class StarLevelControl;

class ItemUnit : public engine::Component {
 public:
  int index = 0;
  StarLevelControl* star1 = nullptr;
  StarLevelControl* star2 = nullptr;
  StarLevelControl* star3 = nullptr;
  engine::Text* numberText = nullptr;
  engine::SceneObject* lockObj = nullptr;
  engine::SceneObject* openObj = nullptr;
  engine::Point3 scaleZoom{1.5F, 1.5F, 1.5F};
  float timeZoomOut = 0.1F;
  float timeZoomIn = 0.2F;
  bool running = false;

  static constexpr float kRestSeconds = 0.3F;

  void SetLock();
  void SetOpen(int maxLv);
  void OnEnabled() override;
  [[nodiscard]] bool TakesTaps() const override { return true; }
  void OnTap() override;
  engine::Routine ButtonClick();
};
