/*
 * Plays a flash and a ring of sparkles each time the object is enabled, so a reused burst shines
 * again. One tween drives both: the flash follows elapsed seconds and is gone early, while the
 * sparkles follow the share of the whole run. Show does the writing and skips renderers that are
 * not set.
 */
#include "effects/BurstSparkle.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/core/Transform.h"
#include "platform/routines/Tween.h"
#include "platform/ui/Render.h"

namespace {
constexpr float kTwoPi = 6.2831853F;
constexpr engine::Color kFlashColor{1.0F, 0.97F, 0.84F, 1.0F};
constexpr engine::Color kSparkleColor{1.0F, 0.9F, 0.45F, 1.0F};
constexpr float kFlashFrom = 0.9F;
constexpr float kFlashTo = 2.3F;
constexpr float kRingFrom = 0.3F;
constexpr float kRingTo = 1.3F;
constexpr float kSparkleSize = 0.42F;
constexpr float kTurnPerBurst = 0.37F;  // radians

void Show(engine::MeshRenderer* r, float scale, engine::Point3 at, engine::Color c, float a) {
  if (r == nullptr) {
    return;
  }
  engine::Transform& t = r->transform();
  t.setLocalScale({scale, scale, scale});
  t.setLocalPosition(at);
  c.a = a;
  r->material().SetColor("_Color", c);
}
}  // namespace

void BurstSparkle::OnEnabled() { StartCoroutine(Shine()); }

engine::Routine BurstSparkle::Shine() {
  // The first burst gets turn 0, the second 0.37 radians, and so on, so successive rings do not
  // line up.
  const float turn = static_cast<float>(bursts_++) * kTurnPerBurst;
  // Awaited rather than returned: the step captures the local `turn` by reference, so this frame
  // must stay alive until the tween ends.
  co_await engine::Tween(
      {kSparkleSeconds, engine::TweenClock::Scaled, engine::TweenOrder::WriteThenAdvanceOnWaking,
       engine::TweenEnd::Before},
      [&](float share, float t) {
        // Passes 1 once the flash time is over, and the alpha is then held at 0. Halfway, at 0.09
        // s, f is 0.5 and the alpha 0.75.
        const float f = t / kFlashSeconds;
        Show(flash, engine::lerp(kFlashFrom, kFlashTo, f), {}, kFlashColor,
             f < 1.0F ? 1.0F - f * f : 0.0F);
        const float out = 1.0F - (1.0F - share) * (1.0F - share);  // fast, then slowing
        for (int k = 0; k < kSparkles; ++k) {
          const float a = turn + kTwoPi * static_cast<float>(k) / kSparkles;
          // Odd sparkles fly at 0.8 of the radius, ending at 1.04 instead of 1.3, which staggers
          // the ring.
          const float r = engine::lerp(kRingFrom, kRingTo, out) * (k % 2 == 0 ? 1.0F : 0.8F);
          // Swings between 0.5 and 1 three times per run; adding k puts neighbouring sparkles out
          // of step.
          const float twinkle =
              0.75F + 0.25F * std::cos(kTwoPi * 3.0F * share + static_cast<float>(k));
          Show(sparkles[static_cast<std::size_t>(k)],
               kSparkleSize * twinkle * (1.0F - 0.6F * share),
               {r * std::cos(a), r * std::sin(a), 0.0F}, kSparkleColor, 1.0F - share * share);
        }
      },
      [this] {
        // The tween stops short of its end value, so everything is hidden explicitly here.
        Show(flash, kFlashTo, {}, kFlashColor, 0.0F);
        for (engine::MeshRenderer* s : sparkles) {
          Show(s, 0.0F, {}, kSparkleColor, 0.0F);
        }
      });
}
