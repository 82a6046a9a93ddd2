// RGBA float canvas with source-over compositing and SDF rasterisation.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "geom.hpp"

namespace ag {

// Straight (non-premultiplied) colour, components in 0..1.
struct Rgba {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

Rgba rgb(int r, int g, int b, float a = 1.0f);
Rgba mix(Rgba x, Rgba y, float t);
Rgba shade(Rgba c, float k);  // multiply RGB by k (darken when k < 1)
Rgba tint(Rgba c, float t);   // move towards white by t
Rgba with_alpha(Rgba c, float a);

// Colour as a function of pixel position.
using Paint = std::function<Rgba(float x, float y)>;
Paint solid(Rgba c);
Paint vgradient(Rgba top, Rgba bottom, float y0, float y1);

// Maps shape space (y-up units) onto pixels.
struct Frame {
  float cx = 0.0f, cy = 0.0f;  // pixel position of the shape origin
  float scale = 1.0f;          // pixels per unit
};

class Image {
 public:
  Image(int w, int h);

  int width() const { return w_; }
  int height() const { return h_; }

  // Source-over blend of `c` at pixel (x, y) with extra coverage factor.
  void blend(int x, int y, Rgba c, float coverage);
  Rgba get(int x, int y) const;  // straight colour
  void set(int x, int y, Rgba c);

  // Fills the shape; `grow` expands (positive) or shrinks it, in pixels.
  void fill(const Sdf& sdf, const Frame& f, const Paint& paint, float grow = 0.0f);
  void fill(const Sdf& sdf, const Frame& f, Rgba c, float grow = 0.0f) {
    fill(sdf, f, solid(c), grow);
  }
  // Soft blurred copy of the shape, offset in pixels (e.g. a drop shadow).
  void soft(const Sdf& sdf, const Frame& f, Rgba c, float blur, float dx, float dy,
            float grow = 0.0f);
  // Draws another image on top at integer offset.
  void draw(const Image& src, int ox, int oy);
  // Box-filtered downscale to the given size.
  Image resized(int w, int h) const;

  // Writes an 8-bit RGBA PNG. Fully transparent pixels take the colour of
  // nearby visible ones so linear filtering does not pull in dark fringes.
  bool save_png(const std::filesystem::path& path) const;

 private:
  int w_, h_;
  std::vector<float> px_;  // premultiplied RGBA
};

}  // namespace ag
