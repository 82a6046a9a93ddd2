// White interface glyphs on transparency, laid over the round buttons.
#include <string>
#include <utility>

#include "generators.hpp"
#include "image.hpp"
#include "shapes.hpp"

namespace ag {

namespace {

constexpr int kIcon = 96;

// Inflating a polygon rounds its corners as well as growing it. The same glyph serves for both
// play and resume.
Sdf play_glyph() {
  return translate(inflate(polygon({{-0.55f, 0.82f}, {0.82f, 0.0f}, {-0.55f, -0.82f}}), 0.1f),
                   {0.06f, 0.0f});
}

Sdf continue_glyph() {
  return inflate(unite({polygon({{-0.92f, 0.72f}, {0.02f, 0.0f}, {-0.92f, -0.72f}}),
                        polygon({{0.0f, 0.72f}, {0.94f, 0.0f}, {0.0f, -0.72f}})}),
                 0.07f);
}

Sdf pause_glyph() {
  return unite(
      {box({-0.38f, 0.0f}, {0.21f, 0.8f}, 0.09f), box({0.38f, 0.0f}, {0.21f, 0.8f}, 0.09f)});
}

// Shared by the sound on and sound off glyphs, so the speaker stays in the same place when the
// icon is switched.
Sdf speaker() {
  return unite(
      {box({-0.66f, 0.0f}, {0.22f, 0.3f}, 0.07f),
       inflate(polygon({{-0.56f, 0.28f}, {-0.1f, 0.74f}, {-0.1f, -0.74f}, {-0.56f, -0.28f}}),
               0.05f)});
}

Sdf sound_on_glyph() {
  return translate(unite({speaker(), arc({-0.06f, 0.0f}, 0.46f, deg(-48.0f), deg(48.0f), 0.09f),
                          arc({-0.06f, 0.0f}, 0.82f, deg(-50.0f), deg(50.0f), 0.09f)}),
                   {0.02f, 0.0f});
}

Sdf sound_off_glyph() {
  // Centre of the small x; k is the reach of its strokes from there along each axis.
  const V2 c{0.58f, 0.0f};
  const float k = 0.3f;
  return translate(unite({speaker(), capsule(c + V2{-k, k}, c + V2{k, -k}, 0.1f),
                          capsule(c + V2{-k, -k}, c + V2{k, k}, 0.1f)}),
                   {0.02f, 0.0f});
}

// Cuts a wide channel first and lays a thinner bar in it. The radii 0.22 and 0.1 leave a clear gap
// of 0.12 units, about 4.6 pixels, on both sides, without which the white bar would merge with the
// white glyph.
Sdf slashed(Sdf glyph) {
  const V2 a{-0.86f, 0.86f}, b{0.86f, -0.86f};
  return unite({subtract(std::move(glyph), capsule(a, b, 0.22f)), capsule(a, b, 0.1f)});
}

Sdf music_on_glyph() { return scaled(note_shape(), 0.92f); }
Sdf music_off_glyph() { return slashed(music_on_glyph()); }

Sdf rate_glyph() { return inflate(polygon(star_points(5, 0.96f, 0.45f, {0.0f, -0.05f})), 0.05f); }

Sdf more_glyph() {
  std::vector<Sdf> cells;
  // Cells run from 0.12 to 0.80 on either side of the centre, leaving a gap of 0.24 between
  // neighbours.
  for (float y : {-0.46f, 0.46f})
    for (float x : {-0.46f, 0.46f}) cells.push_back(box({x, y}, {0.34f, 0.34f}, 0.1f));
  return unite(std::move(cells));
}

Sdf person(V2 at, float s) {
  const Sdf head = circle({0.0f, 0.36f}, 0.3f);
  // The shoulders are the top of a circle, cut flat at -0.86 by the box. The circle peaks at -0.82
  // + 0.68 = -0.14, which is also the top of the box, and the head ends at 0.06, so a gap of 0.2
  // separates the two.
  const Sdf body = intersect(circle({0.0f, -0.82f}, 0.68f), box({0.0f, -0.5f}, {0.8f, 0.36f}));
  // Scaling comes before the move, so `at` is in the units of the finished glyph.
  return translate(scaled(unite({head, body}), s), at);
}

Sdf social_glyph() {
  const Sdf front = person({-0.24f, -0.06f}, 1.0f);
  const Sdf back = person({0.46f, 0.14f}, 0.82f);
  // The front figure is cut out of the back one at a slightly larger size, leaving a 0.1 gap that
  // keeps two white figures apart.
  return translate(unite({subtract(back, inflate(front, 0.1f)), front}), {-0.04f, 0.0f});
}

Sdf exit_glyph() {
  // The arc sweeps 290 degrees, from 125 round to 415 (that is, 55), so the opening is centred on
  // the vertical bar at 90 degrees.
  return translate(unite({arc({}, 0.68f, deg(125.0f), deg(415.0f), 0.11f),
                          capsule({0.0f, 0.02f}, {0.0f, 0.86f}, 0.11f)}),
                   {0.0f, -0.06f});
}

Sdf hint_glyph() {
  const Sdf glass =
      unite({circle({0.0f, 0.3f}, 0.58f),
             inflate(polygon({{-0.4f, 0.04f}, {0.4f, 0.04f}, {0.25f, -0.36f}, {-0.25f, -0.36f}}),
                     0.04f)});
  const Sdf shine = arc({0.0f, 0.3f}, 0.36f, deg(105.0f), deg(165.0f), 0.06f);
  // The shine is cut from the glass alone, so the button shows through it.
  return unite({subtract(glass, shine), box({0.0f, -0.55f}, {0.28f, 0.08f}, 0.07f),
                box({0.0f, -0.75f}, {0.22f, 0.08f}, 0.07f), circle({0.0f, -0.86f}, 0.1f)});
}

// Arc with an arrow head at its counter-clockwise end.
Sdf curved_arrow(float r, float a0, float a1, float half) {
  const V2 end = polar(r, a1);
  // Tangent to the circle in the counter-clockwise direction: at 90 degrees it is (-1, 0).
  const V2 dir{-std::sin(a1), std::cos(a1)};
  // The tip lies 0.26 past the end of the arc and the head is 0.46 long, so its base reaches 0.20
  // back over the stroke and hides the round cap.
  return unite({arc({}, r, a0, a1, half), arrow_head(end + dir * 0.26f, dir, 0.46f, 0.3f)});
}

Sdf renew_glyph() {
  // Two 130 degree arcs half a turn apart leave 50 degrees after each for its arrow head.
  return unite({curved_arrow(0.62f, deg(20.0f), deg(150.0f), 0.12f),
                curved_arrow(0.62f, deg(200.0f), deg(330.0f), 0.12f)});
}

// Sweeps 300 degrees and ends at 30, which leaves 60 degrees open for the head.
Sdf restart_glyph() { return curved_arrow(0.64f, deg(90.0f), deg(390.0f), 0.12f); }

Sdf home_glyph() { return scaled(house_shape(), 0.95f); }

Sdf next_glyph() {
  return inflate(unite({box({-0.36f, 0.0f}, {0.5f, 0.16f}),
                        polygon({{0.88f, 0.0f}, {0.08f, 0.68f}, {0.08f, -0.68f}})}),
                 0.05f);
}

Sdf back_glyph() { return mirrored_x(next_glyph()); }

Sdf lock_glyph() {
  const Sdf shackle =
      unite({arc({0.0f, 0.24f}, 0.42f, 0.0f, kPi, 0.12f), box({-0.42f, 0.1f}, {0.12f, 0.16f}),
             box({0.42f, 0.1f}, {0.12f, 0.16f})});
  const Sdf body = box({0.0f, -0.42f}, {0.7f, 0.5f}, 0.14f);
  const Sdf hole =
      unite({circle({0.0f, -0.3f}, 0.14f),
             polygon({{-0.06f, -0.34f}, {0.06f, -0.34f}, {0.11f, -0.68f}, {-0.11f, -0.68f}})});
  return translate(unite({shackle, subtract(body, hole)}), {0.0f, 0.08f});
}

}  // namespace

void make_icons(const std::filesystem::path& dir, FileList& written) {
  const std::pair<const char*, Sdf> icons[] = {
      {"icon_play", play_glyph()},         {"icon_continue", continue_glyph()},
      {"icon_sound_on", sound_on_glyph()}, {"icon_sound_off", sound_off_glyph()},
      {"icon_music_on", music_on_glyph()}, {"icon_music_off", music_off_glyph()},
      {"icon_rate", rate_glyph()},         {"icon_more", more_glyph()},
      {"icon_social", social_glyph()},     {"icon_exit", exit_glyph()},
      {"icon_hint", hint_glyph()},         {"icon_renew", renew_glyph()},
      {"icon_pause", pause_glyph()},       {"icon_resume", play_glyph()},
      {"icon_restart", restart_glyph()},   {"icon_home", home_glyph()},
      {"icon_next", next_glyph()},         {"icon_back", back_glyph()},
      {"icon_lock", lock_glyph()},
  };
  // One unit is 38 pixels around the centre at 48, so a glyph reaching 1.0 ends 10 pixels from the
  // edge, which leaves room for the shadow.
  const Frame f{kIcon / 2.0f, kIcon / 2.0f, 38.0f};
  for (const auto& [name, glyph] : icons) {
    Image img(kIcon, kIcon);
    // A faint shadow keeps the glyph readable on light buttons.
    img.soft(glyph, f, rgb(20, 10, 40, 0.3f), 2.0f, 0.0f, 2.0f);
    img.fill(glyph, f, rgb(255, 255, 255));
    // A failed write throws here and ends the loop; icons saved before it stay recorded in
    // `written`.
    save(img, dir / (std::string(name) + ".png"), written);
  }
}

}  // namespace ag
