// The shipped tile faces must be told apart by shape alone, and their colours must stay apart
// for viewers with a red-green colour-vision deficiency.
//
// Shape: a face's "ink" is how far each pixel is from the bare tile top in its row (the tile top
// is a vertical gradient, read at the tile's left edge), so holes cut into a symbol count as
// shape. The ink is blurred with a Gaussian of sigma 4 texture pixels (about 1.3 screen pixels
// at the board's tile size, roughly what a glance resolves) and two faces are compared by
// 1 - sum(min) / sum(max) of their blurred inks: 0 for the same shape, 1 for shapes that do not
// overlap at all.
//
// Colour: the median colour of a symbol's body (its ink eroded by 5 pixels, which drops the
// outline and the anti-aliased rim), averaged in linear light, seen with normal vision and
// through full protanopia and deuteranopia simulations, compared in OKLab (distance 0.02 is
// about one just-noticeable difference).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/services/Resources.h"

namespace {

// Every pair of faces differs by at least this much in blurred shape.
constexpr double kMinShapeDistance = 0.15;
// Two body colours are either one palette colour (closer than this) ...
constexpr double kSameColour = 0.08;
// ... or clearly different colours, in every one of the three views.
constexpr double kMinColourDistance = 0.08;
// Faces whose shapes are this close must not share a colour.
constexpr double kCloseShapes = 0.33;

constexpr int kBlurRadius = 12;
constexpr double kBlurSigma = 4.0;
constexpr int kErode = 5;
// Every symbol shows at least this many pixels of its body colour.
constexpr int kMinBodyPixels = 500;
constexpr int kTileEdgeColumn = 4;

struct Rgb {
  double r = 0, g = 0, b = 0;
};

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Rgb PixelAt(const engine::Texture& t, int x, int y) {
  const std::uint32_t p = t.pixels[static_cast<std::size_t>(y * t.width + x)];
  return {double(p & 0xFFU) / 255.0, double((p >> 8U) & 0xFFU) / 255.0,
          double((p >> 16U) & 0xFFU) / 255.0};
}

struct FaceLook {
  std::string name;
  int size = 0;
  std::vector<double> ink;  // blurred ink, size * size
  int bodyPixels = 0;
  std::array<Rgb, 4> lab{};  // body colour in OKLab: normal, protanopia, deuteranopia, tritanopia
};

std::vector<double> Ink(const engine::Texture& t) {
  const int n = t.width;
  std::vector<double> ink(static_cast<std::size_t>(n * n), 0.0);
  for (int y = 0; y < n; ++y) {
    const Rgb bg = PixelAt(t, kTileEdgeColumn, y);
    // Only the tile top's straight middle carries symbols; its rounded rim is the same on all.
    if (y < 14 || y >= n - 14) continue;
    for (int x = 14; x < n - 14; ++x) {
      const Rgb c = PixelAt(t, x, y);
      const double d = std::sqrt((c.r - bg.r) * (c.r - bg.r) + (c.g - bg.g) * (c.g - bg.g) +
                                 (c.b - bg.b) * (c.b - bg.b));
      ink[static_cast<std::size_t>(y * n + x)] = std::min(1.0, d / 0.3);
    }
  }
  return ink;
}

std::vector<double> Blur(const std::vector<double>& in, int n) {
  std::array<double, 2 * kBlurRadius + 1> k{};
  double sum = 0;
  for (int i = -kBlurRadius; i <= kBlurRadius; ++i) {
    k[static_cast<std::size_t>(i + kBlurRadius)] = std::exp(-i * i / (2 * kBlurSigma * kBlurSigma));
    sum += k[static_cast<std::size_t>(i + kBlurRadius)];
  }
  for (double& v : k) v /= sum;
  auto at = [n](int x, int y) { return static_cast<std::size_t>(y * n + x); };
  std::vector<double> tmp(in.size(), 0.0), out(in.size(), 0.0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      for (int i = -kBlurRadius; i <= kBlurRadius; ++i)
        if (x + i >= 0 && x + i < n)
          tmp[at(x, y)] += k[static_cast<std::size_t>(i + kBlurRadius)] * in[at(x + i, y)];
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      for (int i = -kBlurRadius; i <= kBlurRadius; ++i)
        if (y + i >= 0 && y + i < n)
          out[at(x, y)] += k[static_cast<std::size_t>(i + kBlurRadius)] * tmp[at(x, y + i)];
  return out;
}

// Normal vision and full-severity dichromacy simulations on linear RGB (Machado, Oliveira and
// Fernandes, 2009).
constexpr std::array<std::array<double, 9>, 4> kViews{{
    {1, 0, 0, 0, 1, 0, 0, 0, 1},
    {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998},
    {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881},
    {1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.148410, 0.004733, 0.691367, 0.303900},
}};

Rgb OkLab(Rgb lin, const std::array<double, 9>& m) {
  auto clamp = [](double v) { return std::clamp(v, 0.0, 1.0); };
  const double r = clamp(m[0] * lin.r + m[1] * lin.g + m[2] * lin.b);
  const double g = clamp(m[3] * lin.r + m[4] * lin.g + m[5] * lin.b);
  const double b = clamp(m[6] * lin.r + m[7] * lin.g + m[8] * lin.b);
  const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const double mm = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  return {0.2104542553 * l + 0.7936177850 * mm - 0.0040720468 * s,
          1.9779984951 * l - 2.4285922050 * mm + 0.4505937099 * s,
          0.0259040371 * l + 0.7827717662 * mm - 0.8086757660 * s};
}

double Distance(Rgb a, Rgb b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

FaceLook Look(const engine::Texture& t) {
  FaceLook f;
  f.name = t.name;
  f.size = t.width;
  const std::vector<double> raw = Ink(t);
  f.ink = Blur(raw, t.width);
  std::array<std::vector<double>, 3> body;
  const int n = t.width;
  for (int y = kErode; y < n - kErode; ++y) {
    for (int x = kErode; x < n - kErode; ++x) {
      bool inside = true;
      for (int dy = -kErode; dy <= kErode && inside; ++dy)
        for (int dx = -kErode; dx <= kErode && inside; ++dx)
          inside = raw[static_cast<std::size_t>((y + dy) * n + x + dx)] >= 0.95;
      if (!inside) continue;
      const Rgb c = PixelAt(t, x, y);
      body[0].push_back(Linear(c.r));
      body[1].push_back(Linear(c.g));
      body[2].push_back(Linear(c.b));
    }
  }
  f.bodyPixels = static_cast<int>(body[0].size());
  if (f.bodyPixels == 0) return f;
  // The median ignores the sheen on the upper left of larger symbols.
  std::array<double, 3> median{};
  for (std::size_t c = 0; c < 3; ++c) {
    auto mid = body[c].begin() + static_cast<std::ptrdiff_t>(body[c].size() / 2);
    std::nth_element(body[c].begin(), mid, body[c].end());
    median[c] = *mid;
  }
  const Rgb colour{median[0], median[1], median[2]};
  for (std::size_t v = 0; v < kViews.size(); ++v) f.lab[v] = OkLab(colour, kViews[v]);
  return f;
}

double ShapeDistance(const FaceLook& a, const FaceLook& b) {
  double lo = 0, hi = 0;
  for (std::size_t i = 0; i < a.ink.size(); ++i) {
    lo += std::min(a.ink[i], b.ink[i]);
    hi += std::max(a.ink[i], b.ink[i]);
  }
  return hi > 0 ? 1.0 - lo / hi : 0.0;
}

// Smallest colour distance over normal vision and the two simulations.
double ColourDistance(const FaceLook& a, const FaceLook& b) {
  double d = 1e9;
  for (std::size_t v = 0; v < kViews.size(); ++v) d = std::min(d, Distance(a.lab[v], b.lab[v]));
  return d;
}

class Faces : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::Resources resources(TESSIT_ASSETS_DIR);
    for (const engine::Texture* t : resources.LoadAll("Images")) looks_.push_back(Look(*t));
  }
  static void TearDownTestSuite() { looks_.clear(); }
  static std::vector<FaceLook> looks_;
};

std::vector<FaceLook> Faces::looks_;

}  // namespace

TEST_F(Faces, AtLeastFortyFacesOfOneSizeWithBodiesBoldEnoughToShowTheirColour) {
  ASSERT_GE(looks_.size(), 40U);
  for (const FaceLook& f : looks_) {
    EXPECT_EQ(f.size, looks_[0].size) << f.name;
    EXPECT_GE(f.bodyPixels, kMinBodyPixels) << f.name << " is too thin to show its colour";
  }
}

TEST_F(Faces, EveryTwoFacesDifferInShapeAlone) {
  double closest = 1;
  std::string closestPair;
  for (std::size_t i = 0; i < looks_.size(); ++i) {
    for (std::size_t j = i + 1; j < looks_.size(); ++j) {
      const double d = ShapeDistance(looks_[i], looks_[j]);
      EXPECT_GE(d, kMinShapeDistance) << looks_[i].name << " and " << looks_[j].name;
      if (d < closest) {
        closest = d;
        closestPair = looks_[i].name + " and " + looks_[j].name;
      }
    }
  }
  std::printf("closest shapes: %s, %.3f\n", closestPair.c_str(), closest);
}

TEST_F(Faces, ColoursAreOnePaletteColourOrClearlyApartAlsoWithColourVisionDeficiencies) {
  double closest = 1;
  std::string closestPair;
  for (std::size_t i = 0; i < looks_.size(); ++i) {
    for (std::size_t j = i + 1; j < looks_.size(); ++j) {
      const FaceLook& a = looks_[i];
      const FaceLook& b = looks_[j];
      const double normal = Distance(a.lab[0], b.lab[0]);
      if (normal < kSameColour) {
        // One palette colour: then the faces must not also be close in shape.
        EXPECT_GE(ShapeDistance(a, b), kCloseShapes) << a.name << " and " << b.name;
        continue;
      }
      const double d = ColourDistance(a, b);
      EXPECT_GE(d, kMinColourDistance) << a.name << " and " << b.name;
      if (d < closest) {
        closest = d;
        closestPair = a.name + " and " + b.name;
      }
    }
  }
  std::printf("closest different colours: %s, %.3f\n", closestPair.c_str(), closest);
}
