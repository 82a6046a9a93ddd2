#pragma once
// Fills triangles into one rectangle of the framebuffer (a band of rows, or part of one):
// textured (bilinear, premultiplied alpha, mip levels), tinted, optionally with vertex colours,
// the selection highlight and a depth buffer. Rectangles that share no pixel can be drawn at
// once, and a pixel comes out the same whatever rectangle it is drawn in: every value a pixel
// uses is found from the triangle and the pixel's place alone, never from the pixels drawn
// before it in its row.
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/PreparedTexture.h"
#include "platform/ui/Render.h"

namespace engine {

struct RasterVertex {
  float x = 0.0F;  // pixels, origin top left, y down
  float y = 0.0F;
  float z = 0.0F;  // view depth, smaller is nearer
  float u = 0.0F;  // texture coordinates, v up (v = 0 is the bottom row)
  float v = 0.0F;
  Color color{};  // used with Paint::vertexColors
};

enum class DepthTest : std::uint8_t {
  None,           // drawn over everything, depth untouched
  NearerOrEqual,  // the usual test: later pieces win ties
  Nearer,         // for a second pass over pixels the first pass wrote
};

struct Paint {
  const PreparedTexture* texture = nullptr;  // nullptr: the tint alone
  std::uint32_t tint = 0xFFFFFFFFU;          // premultiplied, multiplies every texel
  bool vertexColors = false;
  DepthTest depth = DepthTest::None;  // with a test, pixels of alpha >= 0.05 write depth
  bool opaqueOnly = false;            // draw only fully opaque pixels
  // A highlight over the texture, as its shader describes it, and the material's value for it.
  const HighlightLook* highlightLook = nullptr;
  float highlight = 0.0F;
  // Member by member (a texture made again in place keeps its address: compare ids too).
  bool operator==(const Paint&) const = default;
};

class Rasterizer {
 public:
  // Rows [rowBegin, rowEnd), columns [columnBegin, columnEnd) of `target`, whose pixels are
  // already allocated; `depth` holds one value per pixel of the whole target.
  Rasterizer(Framebuffer& target, float* depth, int rowBegin, int rowEnd, int columnBegin = 0,
             int columnEnd = kAllColumns);
  static constexpr int kAllColumns = 1 << 30;
  // The rectangle only.
  void Clear(std::uint32_t rgba);
  void ClearDepth();
  [[nodiscard]] int rowBegin() const { return rowBegin_; }
  [[nodiscard]] int rowEnd() const { return rowEnd_; }
  // Both windings are drawn; pixels on an edge shared by two triangles are drawn once.
  // Returns true when, drawing opaque pixels only, it passed over see-through ones.
  bool DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                    const Paint& paint);

 private:
  struct Plane {
    float c = 0.0F;
    float dx = 0.0F;
    float dy = 0.0F;
    [[nodiscard]] float At(float x, float y) const { return c + dx * x + dy * y; }
  };
  struct Edge {
    float a = 0.0F;
    float b = 0.0F;
    float c = 0.0F;
    float invA = 0.0F;
    bool inclusive = false;
  };
  struct Setup {
    Edge edges[3];
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
    Plane z;
    Plane u;  // texels of the chosen level, texel centres at integers
    Plane v;
    Plane color[4];
    const MipLevel* level = nullptr;
    std::uint32_t tint = 0xFFFFFFFFU;
    std::uint32_t glowT = 0;   // highlight strength over the face, 0..256
    std::uint32_t rimT = 0;    // highlight strength near the border, 0..256
    std::int64_t rimBand = 0;  // border width, 16.16 texels
    std::uint32_t glowColor = 0;
    std::uint32_t rimColor = 0;
    bool opaqueTint = false;    // the tint is plain white: texels are used as they are
    bool opaqueTexels = false;  // every texel has full alpha
    bool opaqueOnly = false;
  };
  // How a span reads the texture.
  enum class Sampling : std::uint8_t { None, Nearest, NearestInRow, Bilinear, BilinearInside };
  // One row's run of pixels, from `lo` (where the rectangle clips it) to `hi`, and the
  // interpolants: texture coordinates at `lo`, depth and colours at `origin` (the run's first
  // pixel in the whole row), from where each pixel's are found by one multiplication.
  struct Span {
    std::uint32_t* row = nullptr;
    float* depth = nullptr;
    int origin = 0;
    int lo = 0;
    int hi = 0;
    float z = 0.0F;
    std::int64_t u = 0;  // 16.16 texels
    std::int64_t v = 0;
    std::int64_t du = 0;
    std::int64_t dv = 0;
    const std::uint32_t* texelRow = nullptr;  // NearestInRow: the one texel row it reads
    float color[4] = {};
  };
  template <DepthTest kDepth, bool kVertexColor, bool kHighlight>
  bool Fill(const Setup& s, bool textured, bool nearest);
  template <DepthTest kDepth, Sampling kSampling, bool kVertexColor, bool kHighlight>
  static bool DrawSpan(const Setup& s, Span& span);
  // Opaque texels of one row, one per pixel, as they are: copied four pixels at a time.
  template <DepthTest kDepth>
  static void CopySpan(const Setup& s, const Span& span);
  // Bilinear samples within the border, tinted, four pixels at a time.
  template <DepthTest kDepth>
  static bool FilterSpan(const Setup& s, const Span& span);

  Framebuffer* fb_;
  float* depth_;
  int rowBegin_;
  int rowEnd_;
  int columnBegin_;
  int columnEnd_;
};

}  // namespace engine
