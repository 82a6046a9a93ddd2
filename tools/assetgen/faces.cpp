// Tile face pictures: a bold symbol in a saturated colour on an ivory tile
// top. Twenty symbols appear twice each, once in a warm and once in a cool
// colour, and every colour is shared only by clearly different symbols, so
// any two faces can be told apart at a glance on a small tile.
#include <array>
#include <cstdio>
#include <string>

#include "generators.hpp"
#include "image.hpp"
#include "shapes.hpp"

namespace ag {

namespace {

constexpr int kSize = 128;

struct Hue {
  Rgba fill;
  Rgba line;
};

const Hue kRed{rgb(226, 44, 44), rgb(120, 16, 20)};
const Hue kOrange{rgb(250, 136, 18), rgb(140, 60, 0)};
const Hue kYellow{rgb(248, 204, 22), rgb(140, 96, 0)};
const Hue kPink{rgb(236, 72, 164), rgb(124, 20, 82)};
const Hue kBrown{rgb(150, 92, 48), rgb(72, 38, 14)};
const Hue kGreen{rgb(38, 170, 66), rgb(10, 82, 28)};
const Hue kCyan{rgb(18, 182, 204), rgb(0, 86, 104)};
const Hue kBlue{rgb(40, 96, 226), rgb(14, 36, 120)};
const Hue kPurple{rgb(138, 66, 208), rgb(62, 20, 112)};
const Hue kBlack{rgb(48, 48, 62), rgb(12, 12, 18)};

struct Face {
  Symbol symbol;
  const Hue* hue;
};

// Ordered by symbol: warm colour first, cool colour second.
const std::array<Face, 40> kFaces{{
    {Symbol::Circle, &kOrange},  {Symbol::Circle, &kCyan},    {Symbol::Square, &kOrange},
    {Symbol::Square, &kGreen},   {Symbol::Triangle, &kBrown}, {Symbol::Triangle, &kPurple},
    {Symbol::Diamond, &kYellow}, {Symbol::Diamond, &kPurple}, {Symbol::Star, &kBrown},
    {Symbol::Star, &kCyan},      {Symbol::Heart, &kRed},      {Symbol::Heart, &kBlue},
    {Symbol::Hexagon, &kRed},    {Symbol::Hexagon, &kBlack},  {Symbol::Plus, &kRed},
    {Symbol::Plus, &kBlue},      {Symbol::Moon, &kBrown},     {Symbol::Moon, &kGreen},
    {Symbol::Ring, &kBrown},     {Symbol::Ring, &kBlue},      {Symbol::Arrow, &kRed},
    {Symbol::Arrow, &kBlack},    {Symbol::Bolt, &kOrange},    {Symbol::Bolt, &kPurple},
    {Symbol::Drop, &kYellow},    {Symbol::Drop, &kCyan},      {Symbol::Flower, &kPink},
    {Symbol::Flower, &kGreen},   {Symbol::Spade, &kPink},     {Symbol::Spade, &kGreen},
    {Symbol::House, &kPink},     {Symbol::House, &kCyan},     {Symbol::Bell, &kOrange},
    {Symbol::Bell, &kBlue},      {Symbol::Note, &kPink},      {Symbol::Note, &kBlack},
    {Symbol::Sun, &kYellow},     {Symbol::Sun, &kPurple},     {Symbol::Key, &kYellow},
    {Symbol::Key, &kBlack},
}};

const Hue kFlowerHeart{rgb(255, 214, 60), rgb(150, 96, 0)};

void tile_top(Image& img) {
  const float h = float(kSize) / 2.0f;
  const Frame f{h, h, h};
  const Sdf top = box({}, {1.0f, 1.0f}, 0.2f);
  img.fill(top, f, rgb(214, 196, 160));
  img.fill(top, f, vgradient(rgb(255, 252, 240), rgb(245, 235, 210), 0.0f, float(kSize)), -2.0f);
}

// Draws a symbol: soft shadow, dark outline, then the body with a gentle
// top-lit gradient inset by the outline width.
void draw_symbol(Image& img, const Sdf& sdf, const Frame& f, const Hue& hue, float line) {
  const float top = f.cy - f.scale, bottom = f.cy + f.scale;
  img.fill(sdf, f, hue.line);
  img.fill(sdf, f, vgradient(tint(hue.fill, 0.3f), shade(hue.fill, 0.9f), top, bottom), -line);
  // Soft sheen on the upper left of the body.
  const Sdf sheen = intersect(sdf, circle({-0.55f, 0.6f}, 0.85f));
  img.soft(sheen, f, rgb(255, 255, 255, 0.22f), 2.0f, 0.0f, 0.0f, -line - 3.0f);
}

}  // namespace

void make_faces(const std::filesystem::path& dir, FileList& written) {
  std::filesystem::create_directories(dir);
  for (std::size_t i = 0; i < kFaces.size(); ++i) {
    const Face& face = kFaces[i];
    Image img(kSize, kSize);
    tile_top(img);
    const Frame f{kSize / 2.0f, kSize / 2.0f, kSize * 0.38f};
    const SymbolArt art = symbol_art(face.symbol);
    img.soft(art.body, f, rgb(90, 60, 20, 0.28f), 2.5f, 0.0f, 2.5f, 0.5f);
    draw_symbol(img, art.body, f, *face.hue, 4.0f);
    if (art.accent) draw_symbol(img, art.accent, f, kFlowerHeart, 3.5f);
    char name[32];
    std::snprintf(name, sizeof name, "face%02zu.png", i + 1);
    save(img, dir / name, written);
  }
}

}  // namespace ag
