/*
 * Rasterises distance fields onto a float canvas and packs the result into an 8-bit PNG. Stored
 * colours are already multiplied by alpha, so blending and averaging are plain weighted sums;
 * straight colours are converted on the way in and divided out again on reading and saving. The
 * fill, shadow and image-drawing calls all end in blend, so the order of calls is the order of
 * layers. Blend ignores pixels off the canvas, while get and set need coordinates inside it.
 */
#include "image.hpp"

#include <algorithm>
#include <cstdint>

#include "stb.hpp"

namespace ag {

Rgba rgb(int r, int g, int b, float a) {
  return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, a};
}

Rgba mix(Rgba x, Rgba y, float t) {
  return {lerp(x.r, y.r, t), lerp(x.g, y.g, t), lerp(x.b, y.b, t), lerp(x.a, y.a, t)};
}

Rgba shade(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Rgba tint(Rgba c, float t) {
  return {lerp(c.r, 1.0f, t), lerp(c.g, 1.0f, t), lerp(c.b, 1.0f, t), c.a};
}

Rgba with_alpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

Paint solid(Rgba c) {
  return [=](float, float) { return c; };
}

// y0 and y1 are pixel rows counted downwards and must differ, since their difference is the
// divisor. Rows beyond them keep the end colours.
Paint vgradient(Rgba top, Rgba bottom, float y0, float y1) {
  return [=](float, float y) { return mix(top, bottom, clamp01((y - y0) / (y1 - y0))); };
}

Image::Image(int w, int h) : w_(w), h_(h), px_(std::size_t(w) * std::size_t(h) * 4, 0.0f) {}

void Image::blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  const float a = clamp01(c.a * coverage);
  if (a <= 0.0f) return;
  float* p = &px_[(std::size_t(y) * std::size_t(w_) + std::size_t(x)) * 4];
  const float k = 1.0f - a;
  // Half-covered white over opaque black: a = 0.5 gives colour 0.5 and alpha 0.5 + 1 * 0.5 = 1.
  p[0] = c.r * a + p[0] * k;
  p[1] = c.g * a + p[1] * k;
  p[2] = c.b * a + p[2] * k;
  p[3] = a + p[3] * k;
}

Rgba Image::get(int x, int y) const {
  const float* p = &px_[(std::size_t(y) * std::size_t(w_) + std::size_t(x)) * 4];
  // A fully transparent pixel has no colour to recover, and dividing by its alpha would be a
  // division by zero.
  if (p[3] <= 0.0f) return {0, 0, 0, 0};
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Image::set(int x, int y, Rgba c) {
  float* p = &px_[(std::size_t(y) * std::size_t(w_) + std::size_t(x)) * 4];
  p[0] = c.r * c.a;
  p[1] = c.g * c.a;
  p[2] = c.b * c.a;
  p[3] = c.a;
}

void Image::fill(const Sdf& sdf, const Frame& f, const Paint& paint, float grow) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
      // Samples at the pixel centre and flips y, because rows grow downwards and shape space
      // upwards. Multiplying by the scale turns the distance into pixels, the unit of `grow`.
      const float d = sdf({(fx - f.cx) / f.scale, (f.cy - fy) / f.scale}) * f.scale - grow;
      // A ramp one pixel wide smooths the edge: d = -0.5 is full coverage, 0 is half and 0.5 is
      // none.
      const float cov = clamp01(0.5f - d);
      if (cov > 0.0f) blend(x, y, paint(fx, fy), cov);
    }
  }
}

void Image::soft(const Sdf& sdf, const Frame& f, Rgba c, float blur, float dx, float dy,
                 float grow) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      // Moving the sample point back by the offset moves the drawn copy forward by it.
      const float fx = float(x) + 0.5f - dx, fy = float(y) + 0.5f - dy;
      const float d = sdf({(fx - f.cx) / f.scale, (f.cy - fy) / f.scale}) * f.scale - grow;
      // Coverage falls from 1 at -blur to 0 at +blur, so `blur` must be above zero.
      const float cov = 1.0f - smoothstep(-blur, blur, d);
      if (cov > 0.0f) blend(x, y, c, cov);
    }
  }
}

void Image::draw(const Image& src, int ox, int oy) {
  for (int y = 0; y < src.h_; ++y)
    for (int x = 0; x < src.w_; ++x) {
      const Rgba c = src.get(x, y);
      if (c.a > 0.0f) blend(ox + x, oy + y, c, 1.0f);
    }
}

Image Image::resized(int w, int h) const {
  Image out(w, h);
  const float sx = float(w_) / float(w), sy = float(h_) / float(h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Blocks consist of whole source pixels, and the max keeps at least one in each. From 1024
      // to 180 the step is about 5.69, so output column 0 averages columns 0 to 4 and column 1
      // averages 5 to 10.
      const int x0 = int(float(x) * sx), x1 = std::max(x0 + 1, int(float(x + 1) * sx));
      const int y0 = int(float(y) * sy), y1 = std::max(y0 + 1, int(float(y + 1) * sy));
      float acc[4] = {0, 0, 0, 0};
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx)
          for (int k = 0; k < 4; ++k)
            acc[k] +=
                px_[(std::size_t(yy) * std::size_t(w_) + std::size_t(xx)) * 4 + std::size_t(k)];
      const float n = float((x1 - x0) * (y1 - y0));
      float* p = &out.px_[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
      for (int k = 0; k < 4; ++k) p[k] = acc[k] / n;
    }
  }
  return out;
}

namespace {

// Adding 0.5 rounds to nearest. The clamp comes before the cast because converting an out-of-range
// float to an integer is undefined.
std::uint8_t to8(float v) { return std::uint8_t(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)); }

}  // namespace

bool Image::save_png(const std::filesystem::path& path) const {
  const std::size_t n = std::size_t(w_) * std::size_t(h_);
  std::vector<float> col(n * 3, 0.0f);
  std::vector<std::uint8_t> known(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const float a = px_[i * 4 + 3];
    // Alpha at or below this rounds to 0 in eight bits, so such pixels count as transparent and
    // get a neighbour's colour.
    if (a > 1.0f / 512.0f) {
      for (int k = 0; k < 3; ++k) col[i * 3 + std::size_t(k)] = px_[i * 4 + std::size_t(k)] / a;
      known[i] = 1;
    }
  }
  // Bleed visible colours outwards into the transparent area, a few
  // pixels at a time; whatever remains gets the mean visible colour.
  for (int pass = 0; pass < 6; ++pass) {
    // Pixels filled in this pass are marked only in the copy, so they become sources in the next
    // one. The colour thus spreads evenly by one pixel per pass, whatever the scan order.
    std::vector<std::uint8_t> next = known;
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        const std::size_t i = std::size_t(y) * std::size_t(w_) + std::size_t(x);
        if (known[i]) continue;
        float acc[3] = {0, 0, 0};
        int cnt = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int xx = x + dx, yy = y + dy;
            if (xx < 0 || yy < 0 || xx >= w_ || yy >= h_) continue;
            const std::size_t j = std::size_t(yy) * std::size_t(w_) + std::size_t(xx);
            if (!known[j]) continue;
            for (int k = 0; k < 3; ++k) acc[k] += col[j * 3 + std::size_t(k)];
            ++cnt;
          }
        if (cnt > 0) {
          for (int k = 0; k < 3; ++k) col[i * 3 + std::size_t(k)] = acc[k] / float(cnt);
          next[i] = 1;
        }
      }
    }
    known.swap(next);
  }
  // The mean also counts pixels filled by the passes above. With no visible pixel at all, the
  // colour falls back to black.
  double mean[3] = {0, 0, 0};
  std::size_t cnt = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (known[i]) {
      for (int k = 0; k < 3; ++k) mean[k] += col[i * 3 + std::size_t(k)];
      ++cnt;
    }
  std::vector<std::uint8_t> out(n * 4);
  for (std::size_t i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) {
      const float v =
          known[i] ? col[i * 3 + std::size_t(k)] : (cnt ? float(mean[k] / double(cnt)) : 0.0f);
      out[i * 4 + std::size_t(k)] = to8(v);
    }
    // Alpha is written as it was, so the bled colours stay invisible.
    out[i * 4 + 3] = to8(px_[i * 4 + 3]);
  }
  return stbi_write_png(path.string().c_str(), w_, h_, 4, out.data(), w_ * 4) != 0;
}

}  // namespace ag
