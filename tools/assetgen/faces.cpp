// Tile face pictures: a bold outlined symbol on an ivory tile top. Every face
// has a symbol of its own, so the shape alone tells any two faces apart
// (inner marks are cut out, never painted). Colour is a second cue: eight
// colours chosen to stay apart for viewers with red-green or blue-yellow
// colour-vision deficiencies, five faces each, and faces whose shapes are
// closest never share a colour.
#include <array>
#include <cmath>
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

const Hue kRed{rgb(196, 44, 8), rgb(92, 14, 0)};
const Hue kOrange{rgb(255, 112, 15), rgb(132, 46, 0)};
const Hue kYellow{rgb(255, 220, 30), rgb(130, 92, 0)};
const Hue kTeal{rgb(0, 121, 120), rgb(0, 52, 52)};
const Hue kSky{rgb(60, 188, 255), rgb(0, 78, 130)};
const Hue kIndigo{rgb(47, 43, 177), rgb(16, 12, 84)};
const Hue kPink{rgb(222, 139, 171), rgb(120, 40, 80)};
const Hue kBlack{rgb(30, 26, 44), rgb(6, 4, 12)};

struct Face {
  Symbol symbol;
  const Hue* hue;
};

const std::array<Face, 40> kFaces{{
    {Symbol::Circle, &kOrange},    {Symbol::Square, &kRed},       {Symbol::Triangle, &kOrange},
    {Symbol::Diamond, &kOrange},   {Symbol::Star, &kYellow},      {Symbol::Heart, &kRed},
    {Symbol::Snowflake, &kBlack},  {Symbol::Plus, &kIndigo},      {Symbol::Moon, &kYellow},
    {Symbol::Ring, &kYellow},      {Symbol::Arrow, &kRed},        {Symbol::Bolt, &kSky},
    {Symbol::Drop, &kSky},         {Symbol::Flower, &kPink},      {Symbol::Leaf, &kTeal},
    {Symbol::House, &kTeal},       {Symbol::Bell, &kIndigo},      {Symbol::Note, &kTeal},
    {Symbol::Sun, &kYellow},       {Symbol::Key, &kRed},          {Symbol::Cross, &kOrange},
    {Symbol::Club, &kPink},        {Symbol::Crown, &kBlack},      {Symbol::Cloud, &kSky},
    {Symbol::Tree, &kTeal},        {Symbol::Umbrella, &kBlack},   {Symbol::Mushroom, &kPink},
    {Symbol::Fish, &kIndigo},      {Symbol::Cup, &kSky},          {Symbol::Flag, &kPink},
    {Symbol::Hourglass, &kIndigo}, {Symbol::Bone, &kBlack},       {Symbol::Shield, &kTeal},
    {Symbol::Eye, &kOrange},       {Symbol::Apple, &kRed},        {Symbol::Gear, &kSky},
    {Symbol::Padlock, &kBlack},    {Symbol::Butterfly, &kIndigo}, {Symbol::Cherry, &kPink},
    {Symbol::Rocket, &kYellow},
}};

// `k` scales every pixel measure, for the same face drawn larger than kSize.
void tile_top(Image& img, float k = 1.0f) {
  const float h = float(img.width()) / 2.0f;
  const Frame f{h, h, h};
  const Sdf top = box({}, {1.0f, 1.0f}, 0.2f);
  img.fill(top, f, rgb(214, 196, 160));
  img.fill(top, f, vgradient(rgb(255, 252, 240), rgb(245, 235, 210), 0.0f, float(img.width())),
           -2.0f * k);
}

// Draws a symbol: soft shadow, dark outline, then the body with a gentle
// top-lit gradient inset by the outline width.
void draw_symbol(Image& img, const Sdf& sdf, const Frame& f, const Hue& hue, float line,
                 float k = 1.0f) {
  const float top = f.cy - f.scale, bottom = f.cy + f.scale;
  img.soft(sdf, f, rgb(90, 60, 20, 0.28f), 2.5f * k, 0.0f, 2.5f * k, 0.5f * k);
  img.fill(sdf, f, hue.line);
  img.fill(sdf, f, vgradient(hue.fill, shade(hue.fill, 0.9f), top, bottom), -line);
  // Soft sheen on the upper left of the body.
  const Sdf sheen = intersect(sdf, circle({-0.55f, 0.6f}, 0.85f));
  img.soft(sheen, f, rgb(255, 255, 255, 0.1f), 2.0f * k, 0.0f, 0.0f, -line - 3.0f * k);
}

Image face_image(const Face& face, int size = kSize) {
  const float k = float(size) / float(kSize);
  Image img(size, size);
  tile_top(img, k);
  const Frame f{float(size) / 2.0f, float(size) / 2.0f, float(size) * 0.4f};
  draw_symbol(img, symbol_shape(face.symbol), f, *face.hue, 4.0f * k, k);
  return img;
}

// The app's icon, drawn at `size`: a matched pair of star tiles on the game's indigo-to-teal
// backdrop. `full_bleed` fills the whole square and keeps the pair inside the central circle
// that every launcher's mask leaves (maskable icons); otherwise the backdrop is a rounded
// square.
Image app_icon(int size, bool full_bleed) {
  const float s = float(size);
  Image img(size, size);
  const Frame f{s / 2.0f, s / 2.0f, s / 2.0f};
  const Sdf back = full_bleed ? box({}, {1.0f, 1.0f}) : box({}, {0.94f, 0.94f}, 0.36f);
  img.fill(back, f, vgradient(rgb(30, 30, 82), rgb(16, 96, 112), 0.0f, s));
  const float tile = s * (full_bleed ? 0.3f : 0.38f);
  const float gap = s * 0.03f;
  const Image face = face_image(kFaces[4], int(std::lround(tile)));
  const int y = int(std::lround((s - float(face.height())) / 2.0f));
  const int x0 = int(std::lround(s / 2.0f - gap / 2.0f - float(face.width())));
  const int x1 = int(std::lround(s / 2.0f + gap / 2.0f));
  // A soft glow behind the pair, as when a pair is matched.
  img.soft(box({}, {0.7f * tile / f.scale, 0.4f * tile / f.scale}, 0.3f * tile / f.scale), f,
           rgb(255, 236, 112, 0.35f), 0.12f * s, 0.0f, 0.0f);
  img.draw(face, x0, y);
  img.draw(face, x1, y);
  return img;
}

}  // namespace

void make_faces(const std::filesystem::path& dir, FileList& written) {
  std::filesystem::create_directories(dir);
  for (std::size_t i = 0; i < kFaces.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "face%02zu.png", i + 1);
    save(face_image(kFaces[i]), dir / name, written);
  }
}

void make_app_icons(const std::filesystem::path& dir, FileList& written) {
  std::filesystem::create_directories(dir);
  // Drawn large, then box-filtered down so every size is equally crisp.
  const Image round = app_icon(1024, false);
  const Image bleed = app_icon(1024, true);
  save(round.resized(512, 512), dir / "icon-512.png", written);
  save(round.resized(192, 192), dir / "icon-192.png", written);
  save(bleed.resized(512, 512), dir / "icon-maskable-512.png", written);
  save(bleed.resized(180, 180), dir / "apple-touch-icon.png", written);
  save(round.resized(32, 32), dir / "favicon-32.png", written);
}

void make_face_sheet(const std::filesystem::path& file, FileList& written) {
  constexpr int kCols = 8, kGap = 12;
  const int rows = int(kFaces.size() + kCols - 1) / kCols;
  Image sheet(kCols * (kSize + kGap) + kGap, rows * (kSize + kGap) + kGap);
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x) sheet.set(x, y, rgb(30, 36, 84));
  for (std::size_t i = 0; i < kFaces.size(); ++i) {
    const int col = int(i) % kCols, row = int(i) / kCols;
    sheet.draw(face_image(kFaces[i]), kGap + col * (kSize + kGap), kGap + row * (kSize + kGap));
  }
  save(sheet, file, written);
}

}  // namespace ag
