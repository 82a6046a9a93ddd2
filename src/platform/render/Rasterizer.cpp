#include "platform/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "platform/render/Pixel.h"
#include "platform/render/SharedLook.h"

namespace engine {

namespace {

constexpr float kFixedOne = 65536.0F;
// Texel coordinates beyond this are clamped before going to fixed point.
constexpr float kCoordLimit = 1.0e9F;
// Texels with at least this alpha (0.05) write depth.
constexpr std::uint32_t kDepthWriteAlpha = 13U;

// Floor and ceiling of values already clamped to a small range (std::floor and std::ceil
// are library calls on plain x86-64).
int FloorSmall(float t) {
  const int i = static_cast<int>(t);
  return static_cast<float>(i) > t ? i - 1 : i;
}
int CeilSmall(float t) {
  const int i = static_cast<int>(t);
  return static_cast<float>(i) < t ? i + 1 : i;
}

// Four depth values at once, for skipping runs of hidden pixels.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));
using UInt4 = std::uint32_t __attribute__((vector_size(16)));

// std::bit_cast, which the browser build's library lacks.
template <class To, class From>
[[gnu::always_inline]] inline To BitCast(const From& from) {
  return __builtin_bit_cast(To, from);
}

template <bool kStrict>
bool FourHidden(const float* zrow, Float4 z) {
  Float4 stored;
  std::memcpy(&stored, zrow, sizeof stored);
  const Int4 hidden = kStrict ? (z >= stored) : (z > stored);
  return (hidden[0] & hidden[1] & hidden[2] & hidden[3]) != 0;
}

int Clamped(std::int64_t i, int size) {
  return i < 0 ? 0 : (i >= size ? size - 1 : static_cast<int>(i));
}

std::int64_t ToFixed(float v) {
  if (!(v == v)) {
    return 0;  // not a number (a bad texture coordinate)
  }
  return static_cast<std::int64_t>(std::clamp(v, -kCoordLimit, kCoordLimit) * kFixedOne);
}

const std::uint32_t* Texel(const MipLevel& level, int x, int y) { return level.Row(y) + x; }

// Packed channels for the bilinear filter: two texels of eight bits per channel, widened to
// sixteen bits so that a weighted sum of two fits.
using Bytes8 = std::uint8_t __attribute__((vector_size(8)));
using Words8 = std::uint16_t __attribute__((vector_size(16)));
using Words4 = std::uint16_t __attribute__((vector_size(8)));
using Bytes4 = std::uint8_t __attribute__((vector_size(4)));

// Texel pairs (left, right) of the upper and the lower row, weighted by the 8-bit fractions
// of the sample position.
[[gnu::always_inline]] inline std::uint32_t BlendPairs(const std::uint32_t* upper,
                                                       const std::uint32_t* lower, std::uint32_t fx,
                                                       std::uint32_t fy) {
  Bytes8 up;
  Bytes8 down;
  std::memcpy(&up, upper, sizeof up);
  std::memcpy(&down, lower, sizeof down);
  const auto wy = static_cast<std::uint16_t>(fy);
  const Words8 column =
      (__builtin_convertvector(up, Words8) * static_cast<std::uint16_t>(256U - fy) +
       __builtin_convertvector(down, Words8) * wy) >>
      8;
  const auto l = static_cast<std::uint16_t>(256U - fx);
  const auto r = static_cast<std::uint16_t>(fx);
  const Words8 weighted = column * Words8{l, l, l, l, r, r, r, r};
  Words4 left;
  Words4 right;
  std::memcpy(&left, &weighted, sizeof left);
  std::memcpy(&right, reinterpret_cast<const char*>(&weighted) + sizeof left, sizeof right);
  const Bytes4 out = __builtin_convertvector((left + right) >> 8, Bytes4);
  std::uint32_t texel = 0;
  std::memcpy(&texel, &out, sizeof texel);
  return texel;
}

// Bilinear sample with the edges clamped.
inline std::uint32_t SampleClamped(const MipLevel& level, std::int64_t fu, std::int64_t fv) {
  const std::int64_t xi = fu >> 16;
  const std::int64_t yi = fv >> 16;
  const int x0 = Clamped(xi, level.width);
  const int x1 = Clamped(xi + 1, level.width);
  const std::uint32_t* r0 = level.Row(Clamped(yi, level.height));
  const std::uint32_t* r1 = level.Row(Clamped(yi + 1, level.height));
  const std::uint32_t upper[2] = {r0[x0], r0[x1]};
  const std::uint32_t lower[2] = {r1[x0], r1[x1]};
  return BlendPairs(upper, lower, static_cast<std::uint32_t>(fu >> 8) & 0xFFU,
                    static_cast<std::uint32_t>(fv >> 8) & 0xFFU);
}

// Bilinear sample of texels -1 .. width, -1 .. height: within the border, no clamping.
[[gnu::always_inline]] inline std::uint32_t SampleInside(const std::uint32_t* origin,
                                                         std::size_t stride, std::int64_t fu,
                                                         std::int64_t fv) {
  const std::uint32_t* p =
      origin + static_cast<std::ptrdiff_t>(fv >> 16) * static_cast<std::ptrdiff_t>(stride) +
      static_cast<std::ptrdiff_t>(fu >> 16);
  return BlendPairs(p, p + stride, static_cast<std::uint32_t>(fu >> 8) & 0xFFU,
                    static_cast<std::uint32_t>(fv >> 8) & 0xFFU);
}

inline std::uint32_t SampleNearest(const MipLevel& level, std::int64_t fu, std::int64_t fv) {
  return *Texel(level, Clamped((fu + 32768) >> 16, level.width),
                Clamped((fv + 32768) >> 16, level.height));
}

// Four pixels' channels in sixteen-bit lanes: red and blue (p & kRedBlue), or green and alpha
// (p >> 8 & kRedBlue), a pixel to each pair of lanes. A channel times a weight of at most 256
// fits, as in pixel::Lerp.
using Words8x = std::uint16_t __attribute__((vector_size(16)));

[[gnu::always_inline]] inline Words8x RedBlue(UInt4 p) {
  return BitCast<Words8x>(p & pixel::kRedBlue);
}
[[gnu::always_inline]] inline Words8x GreenAlpha(UInt4 p) {
  return BitCast<Words8x>((p >> 8U) & pixel::kRedBlue);
}
// Both channels of a pair weighted by a pixel's weight (w in the low lane, copied to the high).
[[gnu::always_inline]] inline Words8x Pairs(UInt4 w) { return BitCast<Words8x>(w | (w << 16U)); }
[[gnu::always_inline]] inline UInt4 Join(Words8x rb, Words8x ga) {
  return BitCast<UInt4>(rb) | (BitCast<UInt4>(ga) << 8U);
}

// Four bilinear samples from texel pointers (the upper left texel of each), as BlendPairs.
[[gnu::always_inline]] inline UInt4 SampleFour(const std::uint32_t* const p[4], std::size_t stride,
                                               UInt4 fx, UInt4 fy) {
  const UInt4 ul{p[0][0], p[1][0], p[2][0], p[3][0]};
  const UInt4 ur{p[0][1], p[1][1], p[2][1], p[3][1]};
  const UInt4 ll{p[0][stride], p[1][stride], p[2][stride], p[3][stride]};
  const UInt4 lr{p[0][stride + 1], p[1][stride + 1], p[2][stride + 1], p[3][stride + 1]};
  const Words8x wy = Pairs(fy);
  const Words8x wy1 = 256 - wy;
  const Words8x wx = Pairs(fx);
  const Words8x wx1 = 256 - wx;
  const auto lerp = [](Words8x a, Words8x b, Words8x wa, Words8x wb) {
    return static_cast<Words8x>((a * wa + b * wb) >> 8);
  };
  const Words8x rb = lerp(lerp(RedBlue(ul), RedBlue(ll), wy1, wy),
                          lerp(RedBlue(ur), RedBlue(lr), wy1, wy), wx1, wx);
  const Words8x ga = lerp(lerp(GreenAlpha(ul), GreenAlpha(ll), wy1, wy),
                          lerp(GreenAlpha(ur), GreenAlpha(lr), wy1, wy), wx1, wx);
  return Join(rb, ga);
}

// pixel::Modulate on four pixels; `tintRb` and `tintGa` hold each channel of the tint plus one.
[[gnu::always_inline]] inline UInt4 ModulateFour(UInt4 p, Words8x tintRb, Words8x tintGa) {
  return Join(static_cast<Words8x>((RedBlue(p) * tintRb) >> 8),
              static_cast<Words8x>((GreenAlpha(p) * tintGa) >> 8));
}

// pixel::Over on four pixels.
[[gnu::always_inline]] inline UInt4 OverFour(UInt4 dst, UInt4 src) {
  const UInt4 a = src >> 24U;
  const Words8x keep = Pairs(256U - (a + (a >> 7U)));
  return src + Join(static_cast<Words8x>((RedBlue(dst) * keep) >> 8),
                    static_cast<Words8x>((GreenAlpha(dst) * keep) >> 8));
}

}  // namespace

Rasterizer::Rasterizer(Framebuffer& target, float* depth, int rowBegin, int rowEnd, int columnBegin,
                       int columnEnd)
    : fb_(&target),
      depth_(depth),
      rowBegin_(std::clamp(rowBegin, 0, target.height)),
      rowEnd_(std::clamp(rowEnd, rowBegin_, target.height)),
      columnBegin_(std::clamp(columnBegin, 0, target.width)),
      columnEnd_(std::clamp(columnEnd, columnBegin_, target.width)) {}

void Rasterizer::Clear(std::uint32_t rgba) {
  const auto width = static_cast<std::ptrdiff_t>(fb_->width);
  for (std::ptrdiff_t y = rowBegin_; y < rowEnd_; ++y) {
    const auto row = fb_->pixels.begin() + y * width;
    std::fill(row + columnBegin_, row + columnEnd_, rgba);
  }
}

void Rasterizer::ClearDepth() {
  const auto width = static_cast<std::ptrdiff_t>(fb_->width);
  for (std::ptrdiff_t y = rowBegin_; y < rowEnd_; ++y) {
    std::fill(depth_ + y * width + columnBegin_, depth_ + y * width + columnEnd_,
              std::numeric_limits<float>::infinity());
  }
}

bool Rasterizer::DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                              const Paint& paint) {
  const RasterVertex* p0 = &a;
  const RasterVertex* p1 = &b;
  const RasterVertex* p2 = &c;
  float area = (p1->x - p0->x) * (p2->y - p0->y) - (p2->x - p0->x) * (p1->y - p0->y);
  if (!(std::abs(area) > 1.0e-9F) || !std::isfinite(area)) {
    return false;  // degenerate, or not a number
  }
  if (area < 0.0F) {
    std::swap(p1, p2);
    area = -area;
  }
  const bool textured = paint.texture != nullptr && !paint.texture->empty();
  if (!textured && !paint.vertexColors && pixel::Alpha(paint.tint) == 0U) {
    return false;
  }

  Setup s;
  // Rows and columns whose pixel centres can lie inside.
  const auto span = [](float lo, float hi, int size, int& first, int& last) {
    const float l = std::clamp(lo - 0.5F, -2.0F, static_cast<float>(size) + 2.0F);
    const float h = std::clamp(hi - 0.5F, -2.0F, static_cast<float>(size) + 2.0F);
    first = std::max(0, static_cast<int>(std::ceil(l)));
    last = std::min(size - 1, static_cast<int>(std::floor(h)));
  };
  span(std::min({p0->y, p1->y, p2->y}), std::max({p0->y, p1->y, p2->y}), fb_->height, s.y0, s.y1);
  s.y0 = std::max(s.y0, rowBegin_);
  s.y1 = std::min(s.y1, rowEnd_ - 1);
  if (s.y0 > s.y1) {
    return false;  // not in this band
  }
  span(std::min({p0->x, p1->x, p2->x}), std::max({p0->x, p1->x, p2->x}), fb_->width, s.x0, s.x1);
  // The columns stay the whole triangle's: each row's run starts where it would unclipped.
  if (s.x0 > s.x1 || s.x1 < columnBegin_ || s.x0 >= columnEnd_) {
    return false;
  }

  // Edge functions a*x + b*y + c >= 0 inside; written so that the shared edge of two
  // triangles gets exactly opposite coefficients, and exactly one of them owns it.
  const RasterVertex* ring[4] = {p0, p1, p2, p0};
  for (int i = 0; i < 3; ++i) {
    const RasterVertex& pa = *ring[i];
    const RasterVertex& pb = *ring[i + 1];
    Edge& e = s.edges[i];
    e.a = pa.y - pb.y;
    e.b = pb.x - pa.x;
    e.c = pa.x * pb.y - pb.x * pa.y;
    e.invA = e.a != 0.0F ? 1.0F / e.a : 0.0F;
    e.inclusive = e.a > 0.0F || (e.a == 0.0F && e.b > 0.0F);
  }

  const float dx1 = p1->x - p0->x;
  const float dy1 = p1->y - p0->y;
  const float dx2 = p2->x - p0->x;
  const float dy2 = p2->y - p0->y;
  const auto plane = [&](float f0, float f1, float f2) {
    Plane pl;
    pl.dx = ((f1 - f0) * dy2 - (f2 - f0) * dy1) / area;
    pl.dy = ((f2 - f0) * dx1 - (f1 - f0) * dx2) / area;
    pl.c = f0 - pl.dx * p0->x - pl.dy * p0->y;
    return pl;
  };
  s.z = plane(p0->z, p1->z, p2->z);
  s.tint = paint.tint;
  if (paint.vertexColors) {
    s.color[0] = plane(p0->color.r, p1->color.r, p2->color.r);
    s.color[1] = plane(p0->color.g, p1->color.g, p2->color.g);
    s.color[2] = plane(p0->color.b, p1->color.b, p2->color.b);
    s.color[3] = plane(p0->color.a, p1->color.a, p2->color.a);
  }
  bool highlight = false;
  if (textured) {
    const Plane pu = plane(p0->u, p1->u, p2->u);
    const Plane pv = plane(p0->v, p1->v, p2->v);
    s.level =
        &paint.texture->levels[static_cast<std::size_t>(look::MipLevel(a, b, c, *paint.texture))];
    const auto w = static_cast<float>(s.level->width);
    const auto h = static_cast<float>(s.level->height);
    // Texel space of the level: x = u * w - 0.5, y = (1 - v) * h - 0.5 (row 0 at the top).
    s.u = {pu.c * w - 0.5F, pu.dx * w, pu.dy * w};
    s.v = {(1.0F - pv.c) * h - 0.5F, -pv.dx * h, -pv.dy * h};
    const look::HighlightSteps steps = look::Highlight(paint.highlightLook, paint.highlight);
    if (steps.on) {
      const HighlightLook& look = *paint.highlightLook;
      highlight = true;
      s.glowT = steps.glow;
      s.rimT = steps.rim;
      s.rimBand = static_cast<std::int64_t>(std::min(w, h) * look.rimWidth * kFixedOne);
      s.glowColor = pixel::Opaque(look.glow);
      s.rimColor = pixel::Opaque(look.rim);
    }
  }
  s.opaqueTint = paint.tint == 0xFFFFFFFFU;
  s.opaqueTexels = textured && paint.texture->opaque;
  // One texel per pixel, upright: read texels as they are.
  const bool nearest = textured && std::abs(s.u.dx - 1.0F) < 1e-3F &&
                       std::abs(s.v.dy - 1.0F) < 1e-3F && std::abs(s.u.dy) < 1e-3F &&
                       std::abs(s.v.dx) < 1e-3F;
  s.opaqueOnly = paint.opaqueOnly;
  const auto fill = [&](auto depth) {
    constexpr DepthTest kDepth = decltype(depth)::value;
    if (highlight) {
      return paint.vertexColors ? Fill<kDepth, true, true>(s, textured, nearest)
                                : Fill<kDepth, false, true>(s, textured, nearest);
    }
    return paint.vertexColors ? Fill<kDepth, true, false>(s, textured, nearest)
                              : Fill<kDepth, false, false>(s, textured, nearest);
  };
  switch (paint.depth) {
    case DepthTest::NearerOrEqual:
      return fill(std::integral_constant<DepthTest, DepthTest::NearerOrEqual>{});
    case DepthTest::Nearer:
      return fill(std::integral_constant<DepthTest, DepthTest::Nearer>{});
    case DepthTest::None:
      break;
  }
  return fill(std::integral_constant<DepthTest, DepthTest::None>{});
}

template <DepthTest kDepth, bool kVertexColor, bool kHighlight>
bool Rasterizer::Fill(const Setup& s, bool textured, bool nearest) {
  const int width = fb_->width;
  const auto limitLo = static_cast<float>(s.x0 - 2);
  const auto limitHi = static_cast<float>(s.x1 + 2);
  Span span;
  // Texture steps along a row, and the texel range a filtered run may reach (-1 .. size).
  const std::int64_t du = textured ? ToFixed(s.u.dx) : 0;
  const std::int64_t dv = textured ? ToFixed(s.v.dx) : 0;
  const std::int64_t uMax = textured ? static_cast<std::int64_t>(s.level->width) << 16 : 0;
  const std::int64_t vMax = textured ? static_cast<std::int64_t>(s.level->height) << 16 : 0;
  bool passedOver = false;
  for (int y = s.y0; y <= s.y1; ++y) {
    const float yc = static_cast<float>(y) + 0.5F;
    int lo = s.x0;
    int hi = s.x1;
    for (const Edge& e : s.edges) {
      const float k = e.b * yc + e.c;
      if (e.a == 0.0F) {
        if (k < 0.0F || (k == 0.0F && !e.inclusive)) {
          hi = lo - 1;
          break;
        }
        continue;
      }
      // Pixel centre x + 0.5 against the crossing point t.
      const float t = std::clamp(-k * e.invA, limitLo, limitHi) - 0.5F;
      if (e.a > 0.0F) {
        lo = std::max(lo, e.inclusive ? CeilSmall(t) : FloorSmall(t) + 1);
      } else {
        hi = std::min(hi, e.inclusive ? FloorSmall(t) : CeilSmall(t) - 1);
      }
    }
    // The run clipped to the rectangle; its interpolants still start at its first pixel.
    const int clipLo = std::max(lo, columnBegin_);
    const int clipHi = std::min(hi, columnEnd_ - 1);
    if (clipLo > clipHi) {
      continue;
    }
    const float xc = static_cast<float>(lo) + 0.5F;
    const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    span.row = fb_->pixels.data() + rowStart;
    span.depth = depth_ + rowStart;
    span.origin = lo;
    span.lo = clipLo;
    span.hi = clipHi;
    span.z = s.z.At(xc, yc);
    if constexpr (kVertexColor) {
      for (int i = 0; i < 4; ++i) {
        span.color[i] = s.color[i].At(xc, yc);
      }
    }
    if (!textured) {
      passedOver |= DrawSpan<kDepth, Sampling::None, kVertexColor, false>(s, span);
      continue;
    }
    span.du = du;
    span.dv = dv;
    // Fixed point steps are exact: from the run's first pixel to the first one drawn.
    span.u = ToFixed(s.u.At(xc, yc)) + span.du * (clipLo - lo);
    span.v = ToFixed(s.v.At(xc, yc)) + span.dv * (clipLo - lo);
    // Texel coordinates are linear along the row: the ends bound the whole span.
    const std::int64_t steps = clipHi - clipLo;
    const std::int64_t uEnd = span.u + span.du * steps;
    const std::int64_t vEnd = span.v + span.dv * steps;
    if (nearest) {
      const std::int64_t texelRow = (span.v + 32768) >> 16;
      const std::int64_t first = (std::min(span.u, uEnd) + 32768) >> 16;
      const std::int64_t last = (std::max(span.u, uEnd) + 32768) >> 16;
      if (texelRow == ((vEnd + 32768) >> 16) && texelRow >= 0 && texelRow < s.level->height &&
          first >= 0 && last < s.level->width) {
        span.texelRow = s.level->Row(static_cast<int>(texelRow));
        if (!kVertexColor && !kHighlight && s.opaqueTint && s.opaqueTexels) {
          CopySpan<kDepth>(s, span);
          continue;
        }
        passedOver |= DrawSpan<kDepth, Sampling::NearestInRow, kVertexColor, kHighlight>(s, span);
      } else {
        passedOver |= DrawSpan<kDepth, Sampling::Nearest, kVertexColor, kHighlight>(s, span);
      }
      continue;
    }
    const bool inside = std::min(span.u, uEnd) >= -65536 && std::max(span.u, uEnd) < uMax &&
                        std::min(span.v, vEnd) >= -65536 && std::max(span.v, vEnd) < vMax;
    if (inside) {
      if constexpr (!kVertexColor && !kHighlight) {
        passedOver |= FilterSpan<kDepth>(s, span);
      } else {
        passedOver |= DrawSpan<kDepth, Sampling::BilinearInside, kVertexColor, kHighlight>(s, span);
      }
    } else {
      passedOver |= DrawSpan<kDepth, Sampling::Bilinear, kVertexColor, kHighlight>(s, span);
    }
  }
  return passedOver;
}

template <DepthTest kDepth>
void Rasterizer::CopySpan(const Setup& s, const Span& span) {
  constexpr bool kStrict = kDepth == DepthTest::Nearer;
  std::uint32_t* const row = span.row;
  float* const zrow = span.depth;
  const std::uint32_t* const texels = span.texelRow;
  const std::int64_t du = span.du;
  const float dz = s.z.dx;
  const float z0 = span.z;
  const int origin = span.origin;
  const int hi = span.hi;
  int x = span.lo;
  std::int64_t fu = span.u + 32768;  // rounded to the nearest texel
  // Four pixels' texels: side by side when a pixel steps exactly one texel.
  const auto four = [&](std::int64_t at) {
    UInt4 t;
    if (du == 65536) {
      std::memcpy(&t, texels + (at >> 16), sizeof t);
    } else {
      t = UInt4{texels[at >> 16], texels[(at + du) >> 16], texels[(at + 2 * du) >> 16],
                texels[(at + 3 * du) >> 16]};
    }
    return t;
  };
  for (; x + 3 <= hi; x += 4, fu += 4 * du) {
    const UInt4 t = four(fu);
    if constexpr (kDepth == DepthTest::None) {
      std::memcpy(row + x, &t, sizeof t);
    } else {
      const Float4 z = z0 + dz * (Float4{0.0F, 1.0F, 2.0F, 3.0F} + static_cast<float>(x - origin));
      Float4 stored;
      std::memcpy(&stored, zrow + x, sizeof stored);
      const Int4 hidden = kStrict ? (z >= stored) : (z > stored);
      if ((hidden[0] | hidden[1] | hidden[2] | hidden[3]) == 0) {
        std::memcpy(row + x, &t, sizeof t);
        std::memcpy(zrow + x, &z, sizeof z);
        continue;
      }
      UInt4 old;
      std::memcpy(&old, row + x, sizeof old);
      const auto keep = BitCast<UInt4>(hidden);
      const UInt4 out = (old & keep) | (t & ~keep);
      const UInt4 depth = (BitCast<UInt4>(stored) & keep) | (BitCast<UInt4>(z) & ~keep);
      std::memcpy(row + x, &out, sizeof out);
      std::memcpy(zrow + x, &depth, sizeof depth);
    }
  }
  for (; x <= hi; ++x, fu += du) {
    if constexpr (kDepth != DepthTest::None) {
      const float z = z0 + dz * static_cast<float>(x - origin);
      if (kStrict ? z >= zrow[x] : z > zrow[x]) {
        continue;
      }
      zrow[x] = z;
    }
    row[x] = texels[fu >> 16];
  }
}

template <DepthTest kDepth>
bool Rasterizer::FilterSpan(const Setup& s, const Span& span) {
  constexpr bool kTested = kDepth != DepthTest::None;
  constexpr bool kStrict = kDepth == DepthTest::Nearer;
  std::uint32_t* const row = span.row;
  float* const zrow = span.depth;
  const std::uint32_t* const texels = s.level->Row(0);
  const std::size_t stride = s.level->stride();
  const std::int64_t du = span.du;
  const std::int64_t dv = span.dv;
  const float dz = s.z.dx;
  const float z0 = span.z;
  const int origin = span.origin;
  const bool plainTint = s.opaqueTint;
  const bool opaqueOnly = s.opaqueOnly;
  const auto t = [&](std::uint32_t shift) {
    const std::uint32_t c = ((s.tint >> shift) & 0xFFU) + 1U;
    const std::uint32_t d = ((s.tint >> (shift + 16U)) & 0xFFU) + 1U;
    return BitCast<Words8x>(UInt4{c | d << 16U, c | d << 16U, c | d << 16U, c | d << 16U});
  };
  const Words8x tintRb = t(0U);
  const Words8x tintGa = t(8U);
  const UInt4 steps{0U, 1U, 2U, 3U};
  const UInt4 lowU = static_cast<std::uint32_t>(span.u) + steps * static_cast<std::uint32_t>(du);
  const UInt4 lowV = static_cast<std::uint32_t>(span.v) + steps * static_cast<std::uint32_t>(dv);
  std::int64_t fu = span.u;
  std::int64_t fv = span.v;
  bool passedOver = false;
  // Pixels x .. x + 3, or the first `n` of them at the run's end (the others neither read
  // nor written: they may be another rectangle's).
  // Inlined, so that what it uses stays in registers instead of being read through the
  // closure for every four pixels.
  const auto four = [&]<bool kFull>(int x, std::uint32_t k, int n) __attribute__((always_inline)) {
    // Lane by lane through memory: a vector's lane cannot be picked by a variable at no cost.
    const auto load = [&](const auto* from, auto& to) {
      if constexpr (kFull) {
        std::memcpy(&to, from, sizeof to);
      } else {
        std::remove_const_t<std::remove_pointer_t<decltype(from)>> lanes[4] = {};
        std::memcpy(lanes, from, sizeof lanes[0] * static_cast<std::size_t>(n));
        std::memcpy(&to, lanes, sizeof to);
      }
    };
    const auto store = [&](auto* to, const auto& from) {
      if constexpr (kFull) {
        std::memcpy(to, &from, sizeof from);
      } else {
        std::memcpy(to, &from, sizeof to[0] * static_cast<std::size_t>(n));
      }
    };
    Int4 hidden{};
    if constexpr (!kFull) {
      hidden = Int4{0, 1, 2, 3} >= n;
    }
    Float4 z{};
    Float4 stored{};
    if constexpr (kTested) {
      z = z0 + dz * (Float4{0.0F, 1.0F, 2.0F, 3.0F} + static_cast<float>(x - origin));
      load(zrow + x, stored);
      hidden |= kStrict ? (z >= stored) : (z > stored);
      if ((hidden[0] & hidden[1] & hidden[2] & hidden[3]) != 0) {
        return;
      }
    }
    const std::uint32_t* p[4];
    for (int i = 0; i < 4; ++i) {
      // Past the run's end, the first pixel's texels stand in.
      const int at = kFull || i < n ? i : 0;
      const std::int64_t u = fu + du * at;
      const std::int64_t v = fv + dv * at;
      p[i] = texels + static_cast<std::ptrdiff_t>(v >> 16) * static_cast<std::ptrdiff_t>(stride) +
             static_cast<std::ptrdiff_t>(u >> 16);
    }
    // The fractions depend on the low bits alone.
    const UInt4 fx = ((lowU + k * static_cast<std::uint32_t>(du)) >> 8U) & 0xFFU;
    const UInt4 fy = ((lowV + k * static_cast<std::uint32_t>(dv)) >> 8U) & 0xFFU;
    UInt4 src = SampleFour(p, stride, fx, fy);
    if (!plainTint) {
      src = ModulateFour(src, tintRb, tintGa);
    }
    const UInt4 a = src >> 24U;
    UInt4 old{};
    load(row + x, old);
    const UInt4 visible = ~BitCast<UInt4>(hidden);
    UInt4 out;
    UInt4 depthWritten;
    if (opaqueOnly) {
      const UInt4 drawn = visible & BitCast<UInt4>(a == 255U);
      const UInt4 seeThrough = visible & BitCast<UInt4>(a != 255U) & BitCast<UInt4>(a != 0U);
      passedOver |= (seeThrough[0] | seeThrough[1] | seeThrough[2] | seeThrough[3]) != 0;
      out = (src & drawn) | (old & ~drawn);
      depthWritten = drawn;
    } else {
      // Over leaves the pixel as it was where the sample is clear, and is the sample where
      // it is opaque.
      out = (OverFour(old, src) & visible) | (old & ~visible);
      depthWritten = visible & BitCast<UInt4>(a >= kDepthWriteAlpha);
    }
    store(row + x, out);
    if constexpr (kTested) {
      const UInt4 depth =
          (BitCast<UInt4>(z) & depthWritten) | (BitCast<UInt4>(stored) & ~depthWritten);
      store(zrow + x, BitCast<Float4>(depth));
    }
  };
  int x = span.lo;
  std::uint32_t k = 0;
  for (; x + 3 <= span.hi; x += 4, fu += 4 * du, fv += 4 * dv, k += 4U) {
    four.template operator()<true>(x, k, 4);
  }
  if (x <= span.hi) {
    four.template operator()<false>(x, k, span.hi - x + 1);
  }
  return passedOver;
}

template <DepthTest kDepth, Rasterizer::Sampling kSampling, bool kVertexColor, bool kHighlight>
[[gnu::always_inline]] inline bool Rasterizer::DrawSpan(const Setup& s, Span& span) {
  constexpr bool kTested = kDepth != DepthTest::None;
  constexpr bool kStrict = kDepth == DepthTest::Nearer;
  // Everything the loop reads, in locals: the pixel stores could otherwise alias them.
  std::uint32_t* const row = span.row;
  float* const zrow = span.depth;
  const float dz = s.z.dx;
  const MipLevel* const level = s.level;
  const std::uint32_t* const texels = level != nullptr ? level->Row(0) : nullptr;
  const std::uint32_t* const texelRow = span.texelRow;
  const std::size_t stride = level != nullptr ? level->stride() : 0;
  const std::int64_t wf = level != nullptr ? static_cast<std::int64_t>(level->width) << 16 : 0;
  const std::int64_t hf = level != nullptr ? static_cast<std::int64_t>(level->height) << 16 : 0;
  const std::uint32_t tint = s.tint;
  const bool plainTint = s.opaqueTint;
  const bool opaqueOnly = s.opaqueOnly;
  const std::uint32_t glowT = s.glowT;
  const std::uint32_t rimT = s.rimT;
  const std::int64_t rimBand = s.rimBand;
  const std::uint32_t glowColor = s.glowColor;
  const std::uint32_t rimColor = s.rimColor;
  const std::int64_t du = span.du;
  const std::int64_t dv = span.dv;
  // Depth and colours at a pixel: from the run's first pixel, by its distance from there.
  const float z0 = span.z;
  const int origin = span.origin;
  const float c0[4] = {span.color[0], span.color[1], span.color[2], span.color[3]};
  const float dc[4] = {s.color[0].dx, s.color[1].dx, s.color[2].dx, s.color[3].dx};
  const auto depthAt = [&](int at) { return z0 + dz * static_cast<float>(at - origin); };
  std::int64_t fu = span.u;
  std::int64_t fv = span.v;
  int x = span.lo;
  const int hi = span.hi;
  bool passedOver = false;
  const auto hidden = [&](int at) {
    const float depth = depthAt(at);
    return kStrict ? depth >= zrow[at] : depth > zrow[at];
  };
  while (x <= hi) {
    if constexpr (kTested) {
      // A run of hidden pixels costs a comparison each, four at a time where possible.
      const int from = x;
      const Float4 ahead{0.0F, 1.0F, 2.0F, 3.0F};
      while (x + 3 <= hi &&
             FourHidden<kStrict>(zrow + x, z0 + dz * (ahead + static_cast<float>(x - origin)))) {
        x += 4;
      }
      while (x <= hi && hidden(x)) {
        ++x;
      }
      if (x > hi) {
        break;
      }
      const int n = x - from;
      fu += du * n;
      fv += dv * n;
    }
    // A run of visible pixels.
    do {
      std::uint32_t src = tint;
      if constexpr (kSampling == Sampling::Nearest) {
        src = SampleNearest(*level, fu, fv);
      } else if constexpr (kSampling == Sampling::NearestInRow) {
        src = texelRow[(fu + 32768) >> 16];
      } else if constexpr (kSampling == Sampling::Bilinear) {
        src = SampleClamped(*level, fu, fv);
      } else if constexpr (kSampling == Sampling::BilinearInside) {
        src = SampleInside(texels, stride, fu, fv);
      }
      if constexpr (kHighlight && kSampling != Sampling::None) {
        const std::uint32_t a = pixel::Alpha(src);
        const std::uint32_t a256 = a + (a >> 7U);
        src = pixel::Lerp(src, pixel::Scale(glowColor, a256), glowT);
        const std::int64_t ux = fu + 32768;
        const std::int64_t vy = fv + 32768;
        const std::int64_t edge = std::min(std::min(ux, wf - ux), std::min(vy, hf - vy));
        if (edge < rimBand) {
          src = pixel::Lerp(src, pixel::Scale(rimColor, a256), rimT);
        }
      }
      if constexpr (kVertexColor) {
        const auto k = static_cast<float>(x - origin);
        const std::uint32_t vc = pixel::Premultiplied(
            {c0[0] + dc[0] * k, c0[1] + dc[1] * k, c0[2] + dc[2] * k, c0[3] + dc[3] * k});
        src = kSampling != Sampling::None ? pixel::Modulate(src, vc) : vc;
      }
      if constexpr (kSampling != Sampling::None || kVertexColor) {
        if (!plainTint) {
          src = pixel::Modulate(src, tint);
        }
      }
      const std::uint32_t a = pixel::Alpha(src);
      if (a == 255U) {
        row[x] = src;
        if constexpr (kTested) {
          zrow[x] = depthAt(x);
        }
      } else if (a != 0U) {
        if (opaqueOnly) {
          passedOver = true;
        } else {
          row[x] = pixel::Over(row[x], src);
          if constexpr (kTested) {
            if (a >= kDepthWriteAlpha) {
              zrow[x] = depthAt(x);
            }
          }
        }
      }
      ++x;
      fu += du;
      fv += dv;
    } while (x <= hi && (!kTested || !hidden(x)));
  }
  return passedOver;
}

}  // namespace engine
