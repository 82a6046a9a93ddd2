// Interface pictures. One palette throughout: deep indigo to teal for the
// backdrop and panels, warm orange and gold for things the player presses
// or earns. Shapes are soft and rounded with gentle vertical gradients.
#include <cmath>
#include <cstdint>
#include <vector>

#include "generators.hpp"
#include "image.hpp"

namespace ag {

namespace {

// Palette.
const Rgba kBgTop = rgb(30, 30, 82);
const Rgba kBgBottom = rgb(16, 96, 112);
const Rgba kOrangeTop = rgb(255, 198, 72);
const Rgba kOrangeBottom = rgb(246, 122, 28);
const Rgba kOrangeLip = rgb(186, 74, 16);
const Rgba kOrangeLine = rgb(122, 44, 8);
const Rgba kGoldLight = rgb(255, 236, 112);
const Rgba kGoldDark = rgb(250, 156, 18);
const Rgba kGoldLine = rgb(156, 78, 0);
const Rgba kPanelTop = rgb(50, 58, 120);
const Rgba kPanelBottom = rgb(32, 38, 88);
const Rgba kPanelHeadTop = rgb(84, 98, 170);
const Rgba kPanelHeadBottom = rgb(64, 76, 146);

// Frame whose unit is one pixel, origin at the picture centre, y up.
Frame centred(const Image& img) {
  return {float(img.width()) / 2.0f, float(img.height()) / 2.0f, 1.0f};
}

// Small deterministic hash for texture noise.
float hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return float(h & 0xffffu) / 65535.0f;
}

Image background() {
  Image img(640, 1136);
  const float w = float(img.width()), h = float(img.height());
  const float cell = 64.0f;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
      Rgba c = mix(kBgTop, kBgBottom, smoothstep(0.0f, 1.0f, fy / h));
      // Soft glow in the upper middle, darker towards the corners.
      const float gx = (fx - 0.5f * w) / w, gy = (fy - 0.32f * h) / h;
      c = mix(c, rgb(70, 150, 190), 0.16f * std::exp(-(gx * gx + gy * gy) * 9.0f));
      const float vx = (fx / w - 0.5f) * 2.0f, vy = (fy / h - 0.5f) * 2.0f;
      c = shade(c, 1.0f - 0.18f * smoothstep(0.4f, 1.6f, vx * vx + vy * vy));
      // Faint diamond lattice with small dots where the lines cross.
      const float u = (fx + fy) / cell, v = (fx - fy) / cell;
      const float du = std::abs(u - std::round(u)) * cell * 0.7071f;
      const float dv = std::abs(v - std::round(v)) * cell * 0.7071f;
      const float line = 1.0f - smoothstep(0.4f, 1.4f, std::min(du, dv));
      const float dot = 1.0f - smoothstep(2.0f, 3.2f, std::sqrt(du * du + dv * dv));
      c = mix(c, rgb(255, 255, 255), 0.035f * line + 0.07f * dot);
      img.set(x, y, with_alpha(c, 1.0f));
    }
  }
  return img;
}

Image board_panel() {
  Image img(512, 512);
  const Frame f = centred(img);
  const Sdf r = box({}, {255.0f, 255.0f}, 40.0f);
  img.fill(r, f, rgb(200, 220, 255, 0.16f));
  img.fill(r, f, vgradient(rgb(8, 14, 40, 0.5f), rgb(6, 22, 40, 0.6f), 0.0f, 512.0f), -3.0f);
  // Faint top light inside the rim.
  img.soft(intersect(r, box({0.0f, 200.0f}, {256.0f, 60.0f})), f, rgb(255, 255, 255, 0.04f), 30.0f,
           0.0f, 0.0f, -10.0f);
  return img;
}

// A raised button: dark rim, a darker lip at the bottom, the face with a
// warm gradient and a glossy band across its upper part.
struct ButtonColours {
  Rgba top, bottom, lip, line;
};
const ButtonColours kOrangeButton{kOrangeTop, kOrangeBottom, kOrangeLip, kOrangeLine};
// A button whose allowance is spent: cool grey, the same shape.
const ButtonColours kSpentButton{rgb(170, 174, 186), rgb(118, 122, 136), rgb(84, 88, 102),
                                 rgb(48, 50, 62)};

Image raised_button(int w, int h, const Sdf& shape_of_face, float lip,
                    const ButtonColours& c = kOrangeButton) {
  Image img(w, h);
  const Frame f = centred(img);
  const Sdf face = translate(shape_of_face, {0.0f, lip / 2.0f});
  const Sdf base = translate(shape_of_face, {0.0f, -lip / 2.0f});
  img.fill(unite({face, base}), f, c.line);
  img.fill(base, f, c.lip, -2.5f);
  img.fill(face, f, vgradient(c.top, c.bottom, 0.0f, float(h) - lip), -2.5f);
  const Sdf gloss = intersect(face, translate(face, {0.0f, -float(h) * 0.42f}));
  img.fill(gloss, f,
           vgradient(rgb(255, 255, 255, 0.42f), rgb(255, 255, 255, 0.08f), 0.0f, float(h) * 0.45f),
           -7.0f);
  return img;
}

Image wide_button() {
  const float w = 360.0f, h = 110.0f, lip = 8.0f;
  return raised_button(int(w), int(h),
                       box({}, {w / 2.0f - 1.0f, (h - lip) / 2.0f - 1.0f}, (h - lip) / 2.0f - 1.0f),
                       lip);
}

Image round_button(const ButtonColours& c = kOrangeButton) {
  const float s = 120.0f, lip = 7.0f;
  return raised_button(int(s), int(s), circle({}, (s - lip) / 2.0f - 1.0f), lip, c);
}

Image panel() {
  Image img(560, 640);
  const Frame f = centred(img);
  const float hw = 279.0f, hh = 319.0f, rad = 44.0f, border = 7.0f, header = 112.0f;
  const Sdf card = box({}, {hw, hh}, rad);
  img.fill(card, f, vgradient(kGoldLight, kGoldDark, 0.0f, 640.0f));
  img.fill(card, f, kGoldLine, -border + 1.5f);
  img.fill(card, f, vgradient(kPanelTop, kPanelBottom, 0.0f, 640.0f), -border);
  const Sdf head = intersect(card, box({0.0f, hh - header / 2.0f}, {hw, header / 2.0f}));
  img.fill(head, f, vgradient(kPanelHeadTop, kPanelHeadBottom, 0.0f, header), -border);
  // Thin warm rule under the header band.
  img.fill(box({0.0f, hh - header}, {hw - 40.0f, 1.5f}, 1.5f), f, with_alpha(kGoldLight, 0.55f));
  img.soft(intersect(card, box({0.0f, hh - 12.0f}, {hw, 20.0f})), f, rgb(255, 255, 255, 0.1f), 8.0f,
           0.0f, 0.0f, -border - 4.0f);
  return img;
}

Sdf star_shape(float r) {
  return inflate(polygon(star_points(5, r * 0.93f, r * 0.47f, {0.0f, -r * 0.05f})), r * 0.06f);
}

Image star_full(int s) {
  Image img(s, s);
  const Frame f = centred(img);
  const float r = float(s) * 0.47f, line = std::max(2.0f, float(s) * 0.045f);
  const Sdf star = star_shape(r);
  img.fill(star, f, kGoldLine);
  img.fill(star, f, vgradient(kGoldLight, kGoldDark, float(s) * 0.1f, float(s) * 0.9f), -line);
  const Sdf sheen = intersect(star, circle({-r * 0.5f, r * 0.65f}, r * 0.95f));
  img.soft(sheen, f, rgb(255, 255, 255, 0.35f), line * 0.6f, 0.0f, 0.0f, -line * 2.2f);
  return img;
}

// An empty star slot. The small one sits on the dark backdrop under a level
// cell, so it gets a bolder, lighter rim and a lighter inside to stay visible.
Image star_empty(int s) {
  Image img(s, s);
  const Frame f = centred(img);
  const bool small = s < 64;
  const float r = float(s) * 0.47f, line = small ? 3.5f : std::max(2.0f, float(s) * 0.04f);
  const Sdf star = star_shape(r);
  if (small) {
    img.fill(star, f, rgb(150, 170, 220, 0.45f), -line * 0.5f);
    img.fill(band(star, line), f, rgb(214, 224, 250));
  } else {
    img.fill(star, f, vgradient(rgb(10, 14, 44, 0.6f), rgb(24, 32, 76, 0.6f), 0.0f, float(s)),
             -line * 0.5f);
    img.fill(band(star, line), f, rgb(150, 162, 210, 0.9f));
  }
  return img;
}

Image level_cell(bool open) {
  Image img(100, 100);
  const Frame f = centred(img);
  const float lip = 6.0f;
  const Sdf shape = box({}, {48.0f, 48.0f - lip / 2.0f}, 20.0f);
  const Sdf face = translate(shape, {0.0f, lip / 2.0f});
  const Sdf base = translate(shape, {0.0f, -lip / 2.0f});
  const Rgba line = open ? rgb(12, 58, 92) : rgb(48, 50, 62);
  const Rgba lipc = open ? rgb(24, 100, 140) : rgb(78, 82, 96);
  const Rgba top = open ? rgb(96, 210, 232) : rgb(156, 160, 174);
  const Rgba bottom = open ? rgb(36, 138, 196) : rgb(104, 108, 124);
  img.fill(unite({face, base}), f, line);
  img.fill(base, f, lipc, -2.5f);
  img.fill(face, f, vgradient(top, bottom, 0.0f, 100.0f - lip), -2.5f);
  const Sdf gloss = intersect(face, translate(face, {0.0f, -40.0f}));
  img.fill(gloss, f, vgradient(rgb(255, 255, 255, 0.35f), rgb(255, 255, 255, 0.06f), 0.0f, 45.0f),
           -6.0f);
  return img;
}

Image bar_frame() {
  Image img(40, 600);
  const Frame f = centred(img);
  const Sdf r = box({}, {19.5f, 299.5f}, 19.5f);
  img.fill(r, f, vgradient(rgb(6, 10, 30, 0.7f), rgb(10, 20, 40, 0.7f), 0.0f, 600.0f), -3.0f);
  img.fill(band(r, 4.0f), f, vgradient(rgb(236, 240, 255), rgb(176, 192, 228), 0.0f, 600.0f));
  img.fill(band(inflate(r, -4.0f), 1.5f), f, rgb(10, 14, 40, 0.8f));
  return img;
}

Image bar_fill() {
  Image img(28, 588);
  const Frame f = centred(img);
  const Sdf r = box({}, {13.5f, 293.5f}, 13.5f);
  const Rgba top = rgb(72, 214, 96), bottom = rgb(252, 222, 56);
  img.fill(r, f, [=](float x, float y) {
    Rgba c = mix(top, bottom, smoothstep(0.0f, 588.0f, y));
    // Rounded, tube-like shading across the width.
    const float t = (x - 10.0f) / 14.0f;
    return t < 0.0f ? tint(c, 0.35f * (1.0f + t * 0.7f)) : shade(c, 1.0f - 0.18f * t * t);
  });
  return img;
}

// The timer bar's fill in its last seconds: the same tube in warning red.
Image bar_fill_warn() {
  Image img(28, 588);
  const Frame f = centred(img);
  const Sdf r = box({}, {13.5f, 293.5f}, 13.5f);
  const Rgba top = rgb(255, 92, 72), bottom = rgb(214, 24, 24);
  img.fill(r, f, [=](float x, float y) {
    Rgba c = mix(top, bottom, smoothstep(0.0f, 588.0f, y));
    const float t = (x - 10.0f) / 14.0f;
    return t < 0.0f ? tint(c, 0.35f * (1.0f + t * 0.7f)) : shade(c, 1.0f - 0.18f * t * t);
  });
  return img;
}

// White pictures tinted by the effects that use them.
// A round glow, brightest in the middle and fading to nothing at the rim.
Image glow() {
  Image img(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float dx = (float(x) + 0.5f - 32.0f) / 32.0f, dy = (float(y) + 0.5f - 32.0f) / 32.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::pow(clamp01(1.0f - d), 1.6f);
      img.set(x, y, rgb(255, 255, 255, a));
    }
  }
  return img;
}

// A soft band, even along its length (u) and fading across it (v): the glow
// around a piece of the link line.
Image glow_band() {
  Image img(4, 64);
  for (int y = 0; y < 64; ++y) {
    const float v = (float(y) + 0.5f - 32.0f) / 32.0f;
    const float a = std::exp(-v * v * 5.0f) * (1.0f - v * v);
    for (int x = 0; x < 4; ++x) img.set(x, y, rgb(255, 255, 255, a));
  }
  return img;
}

// A four-pointed sparkle with a soft core.
Image sparkle() {
  Image img(64, 64);
  const Frame f{32.0f, 32.0f, 1.0f};
  std::vector<V2> pts;
  for (int i = 0; i < 8; ++i)
    pts.push_back(polar(i % 2 == 0 ? 31.0f : 7.0f, float(i) * kPi / 4.0f));
  img.soft(circle({}, 9.0f), f, rgb(255, 255, 255, 0.8f), 5.0f, 0.0f, 0.0f);
  img.fill(polygon(std::move(pts)), f, rgb(255, 255, 255));
  return img;
}

// A rounded square with a soft edge, the size of a tile's top.
Image tile_flash() {
  Image img(64, 64);
  const Frame f = centred(img);
  img.soft(box({}, {27.0f, 27.0f}, 8.0f), f, rgb(255, 255, 255), 2.5f, 0.0f, 0.0f, 2.0f);
  return img;
}

Image flat(int w, int h, Rgba c) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.set(x, y, c);
  return img;
}

Image tile_side() {
  Image img(64, 64);
  const Rgba base = rgb(222, 184, 128);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Gentle horizontal grain; tiles horizontally and vertically.
      const float grain =
          std::sin(float(y) * 0.5f * kPi / 4.0f + 0.8f * std::sin(float(x) * kPi / 16.0f));
      const float n = hash01(std::uint32_t(x), std::uint32_t(y), 7u) - 0.5f;
      img.set(x, y, shade(base, 1.0f + 0.02f * grain + 0.012f * n));
    }
  }
  return img;
}

}  // namespace

void make_ui(const std::filesystem::path& dir, FileList& written) {
  save(background(), dir / "background.png", written);
  save(board_panel(), dir / "board_bg.png", written);
  save(wide_button(), dir / "button_wide.png", written);
  save(round_button(), dir / "button_round.png", written);
  save(round_button(kSpentButton), dir / "button_round_spent.png", written);
  make_icons(dir, written);
  save(panel(), dir / "panel.png", written);
  save(star_full(128), dir / "star_full.png", written);
  save(star_empty(128), dir / "star_empty.png", written);
  save(star_full(40), dir / "star_small_full.png", written);
  save(star_empty(40), dir / "star_small_empty.png", written);
  save(level_cell(true), dir / "level_cell.png", written);
  save(level_cell(false), dir / "level_cell_locked.png", written);
  save(bar_frame(), dir / "bar_frame.png", written);
  save(bar_fill(), dir / "bar_fill.png", written);
  save(bar_fill_warn(), dir / "bar_fill_warn.png", written);
  save(glow(), dir / "glow.png", written);
  save(glow_band(), dir / "glow_band.png", written);
  save(sparkle(), dir / "sparkle.png", written);
  save(tile_flash(), dir / "tile_flash.png", written);
  save(flat(8, 8, rgb(255, 255, 255)), dir / "white.png", written);
  save(render_title(520, 160), dir / "title.png", written);
  save(tile_side(), dir / "tile_side.png", written);
  save(flat(8, 8, rgb(255, 250, 204)), dir / "line.png", written);
}

}  // namespace ag
