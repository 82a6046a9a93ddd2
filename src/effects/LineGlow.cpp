/*
 * Animates a link piece each time it is enabled: one tween cools the core's colour, pulses the
 * halo and runs the spark along the piece. The halo and spark are children of a stretched box, so
 * Lay converts the wanted sizes into local scales that cancel that stretch. Any of the three
 * renderers may be left unset.
 */
#include "effects/LineGlow.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/core/Transform.h"
#include "platform/routines/Tween.h"
#include "platform/ui/Render.h"

namespace {
constexpr float kTwoPi = 6.2831853F;
constexpr engine::Color kHot{1.0F, 1.0F, 0.96F, 1.0F};
constexpr engine::Color kHaloColor{1.0F, 0.95F, 0.6F, 1.0F};
constexpr float kHaloAlpha = 0.6F;

engine::Color Mix(engine::Color a, engine::Color b, float t) {
  return {engine::lerp(a.r, b.r, t), engine::lerp(a.g, b.g, t), engine::lerp(a.b, b.b, t),
          engine::lerp(a.a, b.a, t)};
}

void Tint(engine::MeshRenderer* r, engine::Color c) {
  if (r != nullptr) {
    r->material().SetColor("_Color", c);
  }
}
}  // namespace

void LineGlow::OnEnabled() { StartCoroutine(Glow()); }

void LineGlow::Lay(engine::Transform& child, float along, bool alongInThickness, float across,
                   float at) const {
  // The piece is a unit box stretched along x or z to its length, its thickness elsewhere.
  const engine::Point3 s = transform().localScale();
  // The longer horizontal side counts as the length; a tie goes to x.
  const bool alongX = s.x >= s.z;
  const float length = alongX ? s.x : s.z;
  const float thickness = s.y > 0.0F ? s.y : 1.0F;
  // Dividing by the parent's length undoes its stretch. On a piece scaled (2, 0.1, 0.1), a spark
  // 3.2 thicknesses long gets 3.2 * 0.1 / 2 = 0.16, which shows as 0.32.
  const float lengthShare = alongInThickness && length > 0.0F ? along * thickness / length : along;
  const float acrossShare = across * thickness / (alongX ? s.z : s.x);
  // The child quads lie in their x-z plane, x along the piece.
  child.setLocalEulerAngles({0.0F, alongX ? 0.0F : -90.0F, 0.0F});
  // The scale is in the child's own axes, so length stays in x even when the child is turned to
  // follow the parent's z.
  child.setLocalScale({lengthShare, 1.0F, acrossShare});
  child.setLocalPosition(alongX ? engine::Point3{at, 0.0F, 0.0F} : engine::Point3{0.0F, 0.0F, at});
}

engine::Routine LineGlow::Glow() {
  return engine::Tween(
      {duration, engine::TweenClock::Scaled, engine::TweenOrder::WriteThenAdvance,
       engine::TweenEnd::Before},
      [this](float share) {
        // White-hot as it appears, cooling to the line's own colour.
        Tint(core, Mix(kHot, lineColor, share / kHotShare));
        if (halo != nullptr) {
          // Laid again at each step, so the halo keeps its proportions if the piece is rescaled
          // while it shows.
          Lay(halo->transform(), 1.0F, false, kHaloWidth, 0.0F);
          engine::Color c = kHaloColor;
          // The cosine breathes three times between 0.4 and 1, and the last factor fades to half,
          // so alpha goes from 0.6 at the start to 0.3 at the end.
          c.a =
              kHaloAlpha * (0.7F + 0.3F * std::cos(kTwoPi * 3.0F * share)) * (1.0F - 0.5F * share);
          Tint(halo, c);
        }
        if (spark != nullptr) {
          const float run = share * kSparkRuns;
          // The fractional part restarts the spark at each run: share 0.25 puts it at 0, the
          // middle, and share 0.5 puts it back at -0.5.
          Lay(spark->transform(), kSparkSize, true, kSparkSize, run - std::floor(run) - 0.5F);
          Tint(spark, kHot);
        }
      },
      [this] { Tint(core, lineColor); });
}
