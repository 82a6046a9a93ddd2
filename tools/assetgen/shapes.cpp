/*
 * Composes the tile symbols, and the shapes shared with the interface icons, from distance-field
 * primitives. symbol_shape picks the builder for a symbol and returns a function that the caller
 * later samples per pixel. Shapes sit around the origin and reach roughly one unit, which callers
 * map to pixels through a Frame. Parts that should read as one piece overlap, since parts that
 * only touch could show a seam; holes are subtracted, and anything standing inside a hole is
 * united after the cut. Curved outlines without a primitive are sampled into closed point lists.
 */
#include "shapes.hpp"

#include <algorithm>

namespace ag {

namespace {

// Recentres a point list on its bounding box and scales it so the larger
// half-extent equals `half`.
std::vector<V2> fit(std::vector<V2> pts, float half) {
  // The bounds start inside out, so the first point sets all four. The list must hold at least two
  // different points, or the divisor below is not positive.
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (V2 p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  const V2 c{0.5f * (x0 + x1), 0.5f * (y0 + y1)};
  // One factor for both axes keeps the proportions. The heart is 32 wide and less than that in
  // height, so its width decides: 0.95 / 16 is about 0.059.
  const float k = half / (0.5f * std::max(x1 - x0, y1 - y0));
  for (V2& p : pts) p = (p - c) * k;
  return pts;
}

std::vector<V2> heart_points() {
  std::vector<V2> pts;
  const int n = 160;
  // Stops short of a full turn, because polygon closes the outline itself. The curve starts in the
  // notch at (0, 5) and reaches the tip at (0, -17) halfway round.
  for (int i = 0; i < n; ++i) {
    const float t = 2.0f * kPi * float(i) / float(n);
    const float s = std::sin(t);
    pts.push_back({16.0f * s * s * s, 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) -
                                          2.0f * std::cos(3 * t) - std::cos(4 * t)});
  }
  return pts;
}

Sdf drop_shape() {
  const V2 c{0.0f, -0.3f};
  const float r = 0.66f;
  const V2 apex{0.0f, 0.98f};
  const float dist = length(apex - c);
  // Angle at the centre between the upward axis and the points where lines from the apex touch the
  // circle. Here the distance is 1.28, so acos(0.66 / 1.28) is about 59 degrees, and the straight
  // sides run into the round part without a kink. The apex must stay outside the circle, or acos
  // has no answer.
  const float th = std::acos(r / dist);
  const V2 t1 = c + V2{r * std::sin(th), r * std::cos(th)};
  const V2 t2 = c + V2{-r * std::sin(th), r * std::cos(th)};
  return unite({circle(c, r), polygon({apex, t2, t1})});
}

// Neighbouring petal centres are about 0.68 apart, less than two radii (0.72), so the petals just
// overlap. They leave the middle open; symbol_shape fills it with a disc.
Sdf flower_petals() {
  std::vector<Sdf> petals;
  for (int i = 0; i < 5; ++i)
    petals.push_back(circle(polar(0.58f, kPi / 2.0f + float(i) * 2.0f * kPi / 5.0f), 0.36f));
  return unite(std::move(petals));
}

Sdf snowflake_shape() {
  std::vector<Sdf> parts;
  for (int i = 0; i < 6; ++i) {
    const float a = kPi / 2.0f + float(i) * kPi / 3.0f;
    const V2 d = polar(1.0f, a);
    parts.push_back(capsule({}, d * 0.86f, 0.15f));
    // Each arm carries two side branches from 0.52 along its length, splayed by 0.85 radians,
    // about 49 degrees, to either side.
    parts.push_back(capsule(d * 0.52f, d * 0.52f + polar(0.32f, a + 0.85f), 0.12f));
    parts.push_back(capsule(d * 0.52f, d * 0.52f + polar(0.32f, a - 0.85f), 0.12f));
  }
  return unite(std::move(parts));
}

Sdf leaf_shape() {
  // The overlap of two offset circles is a lens with its points on the diagonal, at about 0.69 on
  // both axes.
  const Sdf blade = intersect(circle({-0.5f, 0.5f}, 1.2f), circle({0.5f, -0.5f}, 1.2f));
  const Sdf vein = capsule({-0.45f, -0.45f}, {0.4f, 0.4f}, 0.06f);
  const Sdf stem = capsule({-0.5f, -0.5f}, {-0.85f, -0.85f}, 0.08f);
  // The stem is added after the vein is cut, so the cut cannot eat into it. It starts inside the
  // blade and so stays attached.
  return unite({subtract(blade, vein), stem});
}

Sdf bell_shape() {
  std::vector<V2> pts;
  const int n = 24;
  // Flared sides: x grows quadratically as the profile goes down.
  for (int i = 0; i <= n; ++i) {
    const float t = float(i) / float(n);
    pts.push_back({0.48f + 0.36f * t * t, 0.32f - 0.86f * t});
  }
  // Walks back up the left side, so the points form one loop. Going down again would make the
  // outline cross itself.
  for (int i = n; i >= 0; --i) {
    const float t = float(i) / float(n);
    pts.push_back({-(0.48f + 0.36f * t * t), 0.32f - 0.86f * t});
  }
  return unite({
      polygon(std::move(pts)),
      circle({0.0f, 0.3f}, 0.48f),
      box({0.0f, -0.6f}, {0.92f, 0.1f}, 0.09f),
      circle({0.0f, -0.8f}, 0.2f),
      circle({0.0f, 0.84f}, 0.15f),
  });
}

Sdf sun_shape() {
  std::vector<Sdf> parts{circle({}, 0.56f)};
  for (int i = 0; i < 8; ++i) {
    const float a = float(i) * kPi / 4.0f + kPi / 2.0f;
    const V2 d = polar(1.0f, a), n{-d.y, d.x};
    parts.push_back(
        inflate(polygon({d * 0.93f, d * 0.68f + n * 0.19f, d * 0.68f - n * 0.19f}), 0.05f));
  }
  return unite(std::move(parts));
}

Sdf key_shape() {
  const Sdf head = subtract(circle({-0.6f, 0.0f}, 0.54f), circle({-0.6f, 0.0f}, 0.17f));
  const Sdf shaft = box({0.4f, 0.0f}, {0.66f, 0.21f}, 0.05f);
  const Sdf tooth1 = box({0.56f, -0.3f}, {0.13f, 0.24f}, 0.04f);
  const Sdf tooth2 = box({0.9f, -0.28f}, {0.14f, 0.26f}, 0.04f);
  // The key is built lying along x, from -1.14 to 1.06, where its parts are easy to place. It is
  // then turned onto the diagonal, shifted and shrunk to fit the tile.
  return scaled(
      translate(rotated(unite({head, shaft, tooth1, tooth2}), deg(40.0f)), {-0.055f, 0.055f}),
      0.93f);
}

// Three stacked tiers and a trunk.
Sdf tree_shape() {
  std::vector<Sdf> parts;
  // Tier tops are 0.4 apart but each tier is 0.62 tall, so each one overlaps the next by at least
  // 0.22.
  const float tops[3] = {0.98f, 0.58f, 0.18f};
  const float halves[3] = {0.5f, 0.7f, 0.9f};
  for (int i = 0; i < 3; ++i)
    parts.push_back(inflate(
        polygon({{0.0f, tops[i]}, {halves[i], tops[i] - 0.62f}, {-halves[i], tops[i] - 0.62f}}),
        0.04f));
  parts.push_back(box({0.0f, -0.68f}, {0.17f, 0.26f}, 0.03f));
  return unite(std::move(parts));
}

Sdf umbrella_shape() {
  const Sdf canopy =
      subtract(intersect(circle({0.0f, -0.02f}, 0.95f), box({0.0f, 0.5f}, {1.0f, 0.52f})),
               unite({circle({-0.63f, -0.02f}, 0.32f), circle({0.0f, -0.02f}, 0.32f),
                      circle({0.63f, -0.02f}, 0.32f)}));
  const Sdf shaft = capsule({0.0f, 0.9f}, {0.0f, -0.62f}, 0.09f);
  // The lower half circle ends at (0, -0.62), exactly the foot of the shaft.
  const Sdf hook = arc({-0.25f, -0.62f}, 0.25f, kPi, 2.0f * kPi, 0.09f);
  return unite({canopy, shaft, hook});
}

Sdf mushroom_shape() {
  const Sdf cap =
      intersect(ellipse({0.0f, -0.05f}, {0.98f, 0.95f}), box({0.0f, 0.47f}, {1.0f, 0.52f}));
  const Sdf stem = box({0.0f, -0.5f}, {0.32f, 0.48f}, 0.14f);
  const Sdf spots = unite({circle({-0.45f, 0.3f}, 0.17f), circle({0.2f, 0.55f}, 0.17f)});
  return subtract(unite({cap, stem}), spots);
}

Sdf fish_shape() {
  const Sdf body = ellipse({-0.2f, 0.0f}, {0.72f, 0.5f});
  // The tail's point at x = 0.3 lies inside the body, which ends at 0.52, so the two are joined by
  // a neck and not by a single point.
  const Sdf tail = inflate(polygon({{0.3f, 0.0f}, {0.95f, 0.55f}, {0.95f, -0.55f}}), 0.03f);
  return subtract(unite({body, tail}), circle({-0.52f, 0.1f}, 0.11f));
}

Sdf cup_shape() {
  const Sdf body = box({-0.18f, 0.05f}, {0.56f, 0.62f}, 0.14f);
  // The ring is centred near the cup's right side at 0.38, so the body covers its left part and
  // only a handle with an open hole is left.
  const Sdf handle = ring({0.42f, 0.12f}, 0.3f, 0.1f);
  const Sdf saucer = box({-0.08f, -0.72f}, {0.9f, 0.1f}, 0.08f);
  return unite({body, handle, saucer});
}

Sdf flag_shape() {
  const Sdf pole = box({-0.72f, 0.0f}, {0.09f, 0.96f}, 0.05f);
  std::vector<V2> pts;
  const int n = 20;
  for (int i = 0; i <= n; ++i) {
    const float t = float(i) / float(n), x = lerp(-0.66f, 0.9f, t);
    pts.push_back({x, 0.86f + 0.12f * std::sin(t * 2.0f * kPi)});
  }
  // The lower edge runs back from right to left to close the loop. It uses the same wave as the
  // upper edge, so the cloth is 0.86 high throughout. Its left end at -0.66 is hidden in the pole,
  // which reaches -0.63.
  for (int i = n; i >= 0; --i) {
    const float t = float(i) / float(n), x = lerp(-0.66f, 0.9f, t);
    pts.push_back({x, 0.0f + 0.12f * std::sin(t * 2.0f * kPi)});
  }
  return unite({pole, polygon(std::move(pts))});
}

Sdf hourglass_shape() {
  // The waist is 0.07 wide on each side before inflation; at zero the two halves would meet in a
  // point.
  const Sdf glass = inflate(polygon({{-0.62f, 0.78f},
                                     {0.62f, 0.78f},
                                     {0.07f, 0.0f},
                                     {0.62f, -0.78f},
                                     {-0.62f, -0.78f},
                                     {-0.07f, 0.0f}}),
                            0.04f);
  return unite({glass, box({0.0f, 0.86f}, {0.78f, 0.11f}, 0.05f),
                box({0.0f, -0.86f}, {0.78f, 0.11f}, 0.05f)});
}

Sdf bone_shape() {
  const Sdf b = unite({capsule({-0.55f, 0.0f}, {0.55f, 0.0f}, 0.2f), circle({-0.66f, 0.2f}, 0.25f),
                       circle({-0.66f, -0.2f}, 0.25f), circle({0.66f, 0.2f}, 0.25f),
                       circle({0.66f, -0.2f}, 0.25f)});
  return rotated(b, deg(35.0f));
}

Sdf shield_shape() {
  std::vector<V2> pts{{-0.82f, 0.9f}, {0.82f, 0.9f}};
  const int n = 20;
  // A quarter of an ellipse, from (0.82, 0.2) at t = 0 to (0, -0.95) at t = 1. The second loop
  // retraces it mirrored, so the outline stays one loop.
  for (int i = 0; i <= n; ++i) {  // right flank bowing down to the tip
    const float t = float(i) / float(n);
    pts.push_back({0.82f * std::cos(t * kPi / 2.0f), 0.2f - 1.15f * std::sin(t * kPi / 2.0f)});
  }
  for (int i = n; i >= 0; --i) {
    const float t = float(i) / float(n);
    pts.push_back({-0.82f * std::cos(t * kPi / 2.0f), 0.2f - 1.15f * std::sin(t * kPi / 2.0f)});
  }
  const Sdf stripe = box({0.0f, 0.1f}, {0.13f, 0.55f}, 0.05f);
  return subtract(polygon(std::move(pts)), stripe);
}

Sdf eye_shape() {
  const Sdf lens = intersect(circle({0.0f, -0.62f}, 1.2f), circle({0.0f, 0.62f}, 1.2f));
  // The pupil is united after the iris is cut out; the other way round, the cut would erase it. A
  // clear ring 0.19 wide is left between them.
  return unite({subtract(lens, circle({}, 0.36f)), circle({}, 0.17f)});
}

Sdf apple_shape() {
  const Sdf body = unite(
      {circle({-0.3f, -0.14f}, 0.62f), circle({0.3f, -0.14f}, 0.62f), circle({0.0f, -0.5f}, 0.4f)});
  const Sdf bite = circle({0.0f, 0.62f}, 0.2f);
  const Sdf leaf = ellipse({0.32f, 0.78f}, {0.3f, 0.13f}, deg(30.0f));
  // The two upper circles of the body cross at x = 0 at a height of about 0.40, which makes the
  // dip. The stalk starts at 0.36 and is therefore rooted in the body.
  const Sdf stalk = box({0.0f, 0.6f}, {0.06f, 0.24f}, 0.03f);
  return unite({subtract(body, bite), leaf, stalk});
}

Sdf gear_shape() {
  std::vector<Sdf> parts{circle({}, 0.7f)};
  for (int i = 0; i < 8; ++i)
    parts.push_back(rotated(box({0.0f, 0.78f}, {0.17f, 0.2f}, 0.04f), float(i) * kPi / 4.0f));
  return subtract(unite(std::move(parts)), circle({}, 0.3f));
}

Sdf padlock_shape() {
  const Sdf body = box({0.0f, -0.36f}, {0.74f, 0.58f}, 0.12f);
  const Sdf shackle =
      unite({arc({0.0f, 0.3f}, 0.44f, 0.0f, kPi, 0.13f), box({-0.44f, 0.22f}, {0.13f, 0.1f}),
             box({0.44f, 0.22f}, {0.13f, 0.1f})});
  const Sdf keyhole =
      unite({circle({0.0f, -0.24f}, 0.15f),
             polygon({{-0.06f, -0.3f}, {0.06f, -0.3f}, {0.12f, -0.66f}, {-0.12f, -0.66f}})});
  return subtract(unite({body, shackle}), keyhole);
}

Sdf butterfly_shape() {
  // The wings on the right mirror those on the left: the centre's x and the angle both change
  // sign, because a reflection reverses the turn.
  const Sdf wings = unite({ellipse({-0.5f, 0.32f}, {0.48f, 0.5f}, deg(-20.0f)),
                           ellipse({0.5f, 0.32f}, {0.48f, 0.5f}, deg(20.0f)),
                           ellipse({-0.42f, -0.48f}, {0.36f, 0.38f}, deg(20.0f)),
                           ellipse({0.42f, -0.48f}, {0.36f, 0.38f}, deg(-20.0f))});
  // As wide as the body, so the wings end where the body's sides begin.
  const Sdf gap = box({0.0f, 0.0f}, {0.1f, 1.0f});
  const Sdf body = capsule({0.0f, 0.62f}, {0.0f, -0.8f}, 0.1f);
  return unite({subtract(wings, gap), body});
}

Sdf cherry_shape() {
  const Sdf fruit = unite({circle({-0.46f, -0.55f}, 0.4f), circle({0.44f, -0.4f}, 0.4f)});
  // Both stems meet at (0.16, 0.82), and their lower ends lie about 0.35 from the fruit centres,
  // inside the radius of 0.4. The leaf starts at the same joint.
  const Sdf stems = unite({capsule({-0.42f, -0.2f}, {0.16f, 0.82f}, 0.07f),
                           capsule({0.42f, -0.05f}, {0.16f, 0.82f}, 0.07f)});
  const Sdf leaf = ellipse({0.5f, 0.82f}, {0.34f, 0.14f}, deg(-15.0f));
  return unite({fruit, stems, leaf});
}

Sdf rocket_shape() {
  // The box trims the tall ellipse to a flat tail at -0.72 and slightly blunts the nose at 0.92.
  const Sdf body =
      intersect(ellipse({0.0f, -0.05f}, {0.38f, 1.02f}), box({0.0f, 0.1f}, {0.5f, 0.82f}));
  const Sdf fins =
      inflate(unite({polygon({{-0.3f, -0.1f}, {-0.74f, -0.62f}, {-0.74f, -0.88f}, {-0.3f, -0.62f}}),
                     polygon({{0.3f, -0.1f}, {0.74f, -0.62f}, {0.74f, -0.88f}, {0.3f, -0.62f}})}),
              0.04f);
  return subtract(unite({body, fins}), circle({0.0f, 0.26f}, 0.16f));
}

Sdf club_shape() {
  const Sdf stem = inflate(polygon({{0.0f, -0.1f}, {0.3f, -0.92f}, {-0.3f, -0.92f}}), 0.03f);
  return unite({circle({0.0f, 0.46f}, 0.38f), circle({-0.44f, -0.14f}, 0.38f),
                circle({0.44f, -0.14f}, 0.38f), box({0.0f, 0.0f}, {0.2f, 0.2f}), stem});
}

Sdf crown_shape() {
  const Sdf top = inflate(polygon({{-0.86f, -0.56f},
                                   {0.86f, -0.56f},
                                   {0.9f, 0.5f},
                                   {0.45f, 0.02f},
                                   {0.0f, 0.7f},
                                   {-0.45f, 0.02f},
                                   {-0.9f, 0.5f}}),
                          0.03f);
  const Sdf jewels = unite(
      {circle({-0.9f, 0.58f}, 0.13f), circle({0.0f, 0.8f}, 0.13f), circle({0.9f, 0.58f}, 0.13f)});
  // This local name hides the combinator `band` for the rest of the function.
  const Sdf band = box({0.0f, -0.7f}, {0.9f, 0.15f}, 0.05f);
  return subtract(unite({top, jewels, band}), circle({0.0f, -0.22f}, 0.13f));
}

Sdf cloud_shape() {
  return unite({circle({-0.5f, -0.12f}, 0.4f), circle({0.08f, 0.16f}, 0.54f),
                circle({0.56f, -0.12f}, 0.4f), box({0.03f, -0.3f}, {0.92f, 0.26f}, 0.24f)});
}

}  // namespace

Sdf heart_shape() { return polygon(fit(heart_points(), 0.95f)); }

Sdf house_shape() {
  const Sdf roof = inflate(polygon({{0.0f, 0.95f}, {0.98f, 0.02f}, {-0.98f, 0.02f}}), 0.03f);
  const Sdf body = box({0.0f, -0.45f}, {0.68f, 0.5f}, 0.04f);
  const Sdf chimney = box({0.52f, 0.56f}, {0.12f, 0.3f}, 0.03f);
  // The door reaches -0.98, below the wall's foot at -0.95, so the opening runs right through the
  // bottom edge without leaving a sill.
  const Sdf door = box({0.0f, -0.62f}, {0.19f, 0.36f}, 0.06f);
  return subtract(unite({roof, body, chimney}), door);
}

Sdf note_shape() {
  const Sdf head1 = ellipse({-0.5f, -0.62f}, {0.36f, 0.27f}, deg(22.0f));
  const Sdf head2 = ellipse({0.5f, -0.44f}, {0.36f, 0.27f}, deg(22.0f));
  const Sdf stem1 = box({-0.25f, 0.06f}, {0.1f, 0.7f});
  // The second stem stands 0.16 higher than the first to follow the slope of the beam, which rises
  // 0.2 over its length.
  const Sdf stem2 = box({0.75f, 0.22f}, {0.1f, 0.7f});
  const Sdf beam = polygon({{-0.35f, 0.46f}, {0.85f, 0.66f}, {0.85f, 0.96f}, {-0.35f, 0.76f}});
  return translate(unite({head1, head2, stem1, stem2, beam}), {-0.02f, 0.0f});
}

Sdf symbol_shape(Symbol s) {
  switch (s) {
    case Symbol::Circle:
      return circle({}, 0.86f);
    case Symbol::Square:  // a four-pane window
      return subtract(box({}, {0.8f, 0.8f}, 0.16f),
                      unite({box({}, {0.09f, 1.0f}), box({}, {1.0f, 0.09f})}));
    case Symbol::Triangle:
      return inflate(polygon({{0.0f, 0.82f}, {0.9f, -0.74f}, {-0.9f, -0.74f}}), 0.08f);
    case Symbol::Diamond:
      return inflate(polygon({{0.0f, 0.96f}, {0.7f, 0.0f}, {0.0f, -0.96f}, {-0.7f, 0.0f}}), 0.03f);
    case Symbol::Star:
      // A five-pointed star reaches 0.98 up but only about 0.79 down, so it is lowered by 0.06 to
      // look centred.
      return inflate(polygon(star_points(5, 0.98f, 0.44f, {0.0f, -0.06f})), 0.03f);
    case Symbol::Heart:
      return heart_shape();
    case Symbol::Snowflake:
      return snowflake_shape();
    case Symbol::Plus:
      return unite({box({}, {0.3f, 0.88f}, 0.08f), box({}, {0.88f, 0.3f}, 0.08f)});
    case Symbol::Moon:
      // The cutting circle reaches 0.51 + 0.72 = 1.23 from the centre, beyond the disc's 0.9, so
      // the cut opens the rim and leaves a crescent instead of a hole.
      return translate(subtract(circle({}, 0.9f), circle({0.45f, 0.24f}, 0.72f)), {0.04f, 0.0f});
    case Symbol::Ring:
      // The last argument is half the stroke, so the ring runs from 0.42 to 0.90.
      return ring({}, 0.66f, 0.24f);
    case Symbol::Arrow:
      return inflate(polygon({{0.0f, 0.92f},
                              {0.86f, 0.04f},
                              {0.34f, 0.04f},
                              {0.34f, -0.9f},
                              {-0.34f, -0.9f},
                              {-0.34f, 0.04f},
                              {-0.86f, 0.04f}}),
                     0.04f);
    case Symbol::Bolt:
      return inflate(polygon({{0.02f, 0.96f},
                              {0.7f, 0.96f},
                              {0.26f, 0.2f},
                              {0.72f, 0.2f},
                              {-0.36f, -0.98f},
                              {-0.1f, -0.16f},
                              {-0.66f, -0.16f}}),
                     0.055f);
    case Symbol::Drop:
      return drop_shape();
    case Symbol::Flower:
      // The disc closes the space between the petals before the smaller hole is cut, which leaves
      // a clean round centre.
      return subtract(unite({flower_petals(), circle({}, 0.36f)}), circle({}, 0.2f));
    case Symbol::Leaf:
      return leaf_shape();
    case Symbol::House:
      return house_shape();
    case Symbol::Bell:
      return bell_shape();
    case Symbol::Note:
      return note_shape();
    case Symbol::Sun:
      return sun_shape();
    case Symbol::Key:
      return key_shape();
    case Symbol::Cross:
      return rotated(unite({box({}, {0.27f, 1.0f}, 0.08f), box({}, {1.0f, 0.27f}, 0.08f)}),
                     deg(45.0f));
    case Symbol::Club:
      return club_shape();
    case Symbol::Crown:
      return crown_shape();
    case Symbol::Cloud:
      return cloud_shape();
    case Symbol::Tree:
      return tree_shape();
    case Symbol::Umbrella:
      return umbrella_shape();
    case Symbol::Mushroom:
      return mushroom_shape();
    case Symbol::Fish:
      return fish_shape();
    case Symbol::Cup:
      return cup_shape();
    case Symbol::Flag:
      return flag_shape();
    case Symbol::Hourglass:
      return hourglass_shape();
    case Symbol::Bone:
      return bone_shape();
    case Symbol::Shield:
      return shield_shape();
    case Symbol::Eye:
      return eye_shape();
    case Symbol::Apple:
      return apple_shape();
    case Symbol::Gear:
      return gear_shape();
    case Symbol::Padlock:
      return padlock_shape();
    case Symbol::Butterfly:
      return butterfly_shape();
    case Symbol::Cherry:
      return cherry_shape();
    case Symbol::Rocket:
      return rocket_shape();
  }
  // Reached only for a value that matches no case above; a plain disc keeps the result drawable.
  return circle({}, 0.8f);
}

}  // namespace ag
