#pragma once
// Shared tweens: each function returns a timed routine that the caller starts on one of its own
// components. Nothing here keeps state; everything lives in the routine.
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/routines/Routine.h"

namespace engine {
class SceneObject;
class Transform;
class Image;
}  // namespace engine

class EffectControl {
 public:
  // A callback with no arguments and no result. It may be empty; it may hold several targets,
  // called in the order they were added.
  class Callback0 {
   public:
    Callback0() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<void, F&> &&
                                                !std::is_same_v<std::decay_t<F>, Callback0>>>
    Callback0(F&& target) {  // NOLINT(google-explicit-constructor): lambdas convert directly
      Add(std::forward<F>(target));
    }
    void Add(std::function<void()> target) {
      if (target) {
        targets_.push_back(std::move(target));
      }
    }
    void Invoke() const {
      for (const auto& target : targets_) {
        target();
      }
    }
    [[nodiscard]] bool empty() const { return targets_.empty(); }

   private:
    std::vector<std::function<void()>> targets_;
  };

  // Local position, set then advance; stops early (on the target, with the callback) when `obj`
  // is switched off.
  static engine::Routine MoveLocal(engine::SceneObject& obj, engine::Point3 to, float duration,
                                   Callback0 fn);
  // Local x and z after a scaled wait of `time`; y follows whatever else drives it.
  static engine::Routine MoveLocalWaiter(engine::SceneObject& obj, engine::Point3 to,
                                         float duration, float time);
  // World position, set then advance.
  static engine::Routine Move(engine::SceneObject& obj, engine::Point3 to, float duration,
                              Callback0 fn);
  // Anchored position of an interface rectangle, advance then set.
  static engine::Routine MoveAnchor(engine::Transform& rec, engine::Point2 to, float duration,
                                    Callback0 fn);
  // Local scale on the quartic ease-in-out curve, advance then set.
  static engine::Routine Scale(engine::Transform& trans, engine::Point3 to, float duration,
                               Callback0 fn);
  // Image alpha from 1 to 0, advance then set.
  static engine::Routine FadeOut(engine::Image& image, float duration, Callback0 fn);
  // Deactivates `obj` after a scaled wait.
  static engine::Routine DeActive(engine::SceneObject& obj, float duration, Callback0 fn);
  // Random world-position jitter on unscaled time (goes on while paused).
  static engine::Routine StartShakeGO(engine::SceneObject& obj, float shakeRange, float duration);
  // Local y only, set then advance; x and z follow whatever else drives them.
  static engine::Routine MoveLocalSpecial(engine::SceneObject& obj, engine::Point3 to,
                                          float duration);
  // Local rotation angles as plain numbers (no wrap at 360), advance then set.
  static engine::Routine RotateLocalZ(engine::SceneObject& obj, engine::Point3 to, float duration);
  // A wait on the real-time clock, meant to be awaited from another routine.
  static engine::Routine WaitForRealSeconds(float time);
  // The half of a tap bounce: local scale from `from` toward `to` on unscaled time, written
  // before each advance; it ends within one frame's step of `to` without a final write.
  static engine::Routine TapZoom(engine::Transform& trans, engine::Point3 from, engine::Point3 to,
                                 float duration);

  // Uniform in [-|range|, +|range|].
  static float RandomShakeRange(float range);
  // 8t^4 on the first half, 1 - 8(t - 1)^4 on the second.
  static float quartEaseInOut(float time);
};
