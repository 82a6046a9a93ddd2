#pragma once
// The timer bar's warning: in the countdown's last seconds the fill turns red and pulses. A
// look only; the clock and its fill fraction are the bar's own.
#include "platform/core/Component.h"

namespace engine {
class Image;
struct Texture;
}  // namespace engine

class bar;

class TimerWarning : public engine::Component {
 public:
  const bar* timer = nullptr;
  engine::Image* fill = nullptr;
  const engine::Texture* normalPicture = nullptr;
  const engine::Texture* warningPicture = nullptr;

  static constexpr float kWarnSeconds = 15.0F;
  static constexpr float kPulsesPerSecond = 2.0F;

  // True while a running countdown has kWarnSeconds or fewer left. Every level lasts far
  // longer than that, so the fill-up show and the hold never count.
  [[nodiscard]] bool Warning() const;
  void OnFrame() override;
};
