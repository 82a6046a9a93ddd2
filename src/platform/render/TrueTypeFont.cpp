/*
 * Reads a font file and rasterises single lines of text into coverage maps with stb_truetype. The
 * constructor sets info_ only once the font has parsed, and the metrics and Render check it before
 * they use the font. Render decodes the line to code points and walks its glyphs twice with the
 * same pen arithmetic, first to measure the run, then to draw it. Decoded points and glyph pixels
 * sit in members reused by each call, so renders on one font must not overlap.
 */
#include "platform/render/TrueTypeFont.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_truetype.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "platform/services/AssetFile.h"

namespace engine {

namespace {

// Where one glyph of a run goes: its pen position's whole pixel, its sub-pixel shift and its
// box relative to that pixel.
struct GlyphPlace {
  int codepoint = 0;
  int base = 0;
  // At least 0 and less than 1.
  float shift = 0.0F;
  int x0 = 0;
  // Relative to the baseline with y downwards, so it is negative for a glyph that rises above it.
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
};

// Calls `visit` for every glyph of the run in order, advancing the pen with kerning; returns
// the pen's end.
template <typename Visit>
float WalkGlyphs(const stbtt_fontinfo* font, float scale, const std::vector<int>& codepoints,
                 Visit&& visit) {
  // The pen stays fractional so that rounding does not build up along the line. A pen at 12.75
  // gives base 12 and shift 0.75.
  float pen = 0.0F;
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    GlyphPlace g;
    g.codepoint = codepoints[i];
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(font, g.codepoint, &advance, &bearing);
    g.base = static_cast<int>(std::floor(pen));
    g.shift = pen - std::floor(pen);
    stbtt_GetCodepointBitmapBoxSubpixel(font, g.codepoint, scale, scale, g.shift, 0.0F, &g.x0,
                                        &g.y0, &g.x1, &g.y1);
    visit(g);
    // Advances and kerning come in font units, so both are scaled to pixels.
    pen += static_cast<float>(advance) * scale;
    if (i + 1 < codepoints.size()) {
      pen +=
          static_cast<float>(stbtt_GetCodepointKernAdvance(font, g.codepoint, codepoints[i + 1])) *
          scale;
    }
  }
  return pen;
}

// Decodes UTF-8; a malformed byte stands for itself so that nothing is silently lost.
void DecodeUtf8(std::string_view s, std::vector<int>& out) {
  out.clear();
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow and holds the top bits. E2 82 AC: E2 leaves 2 and
    // asks for 2 more, 82 makes it 130, AC makes it 8364, the euro sign.
    int extra = 0;
    int cp = b;
    if (b >= 0xF0U && b < 0xF8U) {
      extra = 3;
      cp = b & 0x07U;
    } else if (b >= 0xE0U) {
      extra = 2;
      cp = b & 0x0FU;
    } else if (b >= 0xC0U) {
      extra = 1;
      cp = b & 0x1FU;
    }
    // Stray continuation bytes and bytes from F8 up are no lead, whatever the branches above made
    // of them.
    const bool lead = b < 0x80U || (b >= 0xC0U && b < 0xF8U);
    // The last byte needed is at i + extra, so a sequence cut off by the end of the string counts
    // as malformed.
    if (!lead || (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size())) {
      out.push_back(b);
      ++i;
      continue;
    }
    bool good = true;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0U) != 0x80U) {
        good = false;
        break;
      }
      cp = (cp << 6) | static_cast<int>(c & 0x3FU);
    }
    if (!good) {
      out.push_back(b);
      // Moves on by one byte only, so the bytes after a broken lead are decoded afresh.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1U;
  }
}

}  // namespace

// Keeps the stb_truetype types out of the header. The metrics are in font units, and font points
// into data_, which must therefore stay unchanged as long as this is used.
struct TrueTypeFont::Info {
  stbtt_fontinfo font{};
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
};

TrueTypeFont::TrueTypeFont(const std::string& path) {
  if (ReadAssetFile(path, data_, &error_) != AssetRead::Read) {
    return;
  }
  auto info = std::make_unique<Info>();
  // Too short for a font's table directory: stb_truetype would read past the end.
  constexpr std::size_t kMinFontBytes = 12;
  const int offset =
      data_.size() < kMinFontBytes ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (offset < 0 || stbtt_InitFont(&info->font, data_.data(), offset) == 0) {
    error_ = "not a TrueType font";
    return;
  }
  stbtt_GetFontVMetrics(&info->font, &info->ascent, &info->descent, &info->lineGap);
  info_ = std::move(info);
}

TrueTypeFont::~TrueTypeFont() = default;

float TrueTypeFont::Scale(int pixelSize) const {
  // Uses info_ without a check, so callers test it first. The size is that of the em, not of the
  // span from ascent to descent.
  return stbtt_ScaleForMappingEmToPixels(&info_->font, static_cast<float>(pixelSize));
}

int TrueTypeFont::Ascent(int pixelSize) const {
  return info_ ? static_cast<int>(std::ceil(static_cast<float>(info_->ascent) * Scale(pixelSize)))
               : 0;
}

int TrueTypeFont::Height(int pixelSize) const {
  if (!info_) {
    return 0;
  }
  const float s = Scale(pixelSize);
  // The descent is negative below the baseline, hence the sign. Both parts round up separately so
  // that the baseline falls on a whole row: 18.2 and 4.3 give 19 + 5 = 24.
  return Ascent(pixelSize) + static_cast<int>(std::ceil(static_cast<float>(-info_->descent) * s));
}

int TrueTypeFont::LineSkip(int pixelSize) const {
  if (!info_) {
    return 0;
  }
  const float s = Scale(pixelSize);
  // Subtracting the negative descent adds it: 1500, -500 and a gap of 100 make 2100 units, 21
  // pixels at a scale of 0.01.
  return static_cast<int>(
      std::lround(static_cast<float>(info_->ascent - info_->descent + info_->lineGap) * s));
}

bool TrueTypeFont::Render(std::string_view utf8, int pixelSize, GlyphRun& out) {
  // Cleared first so that every early return leaves an empty run.
  out.width = 0;
  out.height = 0;
  out.baseline = 0;
  out.coverage.clear();
  if (!info_ || pixelSize <= 0 || utf8.empty()) {
    return false;
  }
  const stbtt_fontinfo* font = &info_->font;
  const float scale = Scale(pixelSize);
  DecodeUtf8(utf8, codepoints_);

  // First pass: the pen positions and the extent of every glyph's box.
  int left = 0;
  // Both extents start at the pen's origin, so left only goes below 0 when a glyph reaches out to
  // the left of it.
  int right = 0;
  const float end = WalkGlyphs(font, scale, codepoints_, [&](const GlyphPlace& g) {
    if (g.x1 > g.x0) {
      left = std::min(left, g.base + g.x0);
      right = std::max(right, g.base + g.x1);
    }
  });
  // The pen's end counts too, which gives spaces their width although they have no box.
  right = std::max(right, static_cast<int>(std::ceil(end)));
  const int width = right - left;
  const int ascent = Ascent(pixelSize);
  const int height = Height(pixelSize);
  if (width <= 0 || height <= 0) {
    return false;
  }
  out.width = width;
  out.height = height;
  out.baseline = ascent;
  out.coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0U);

  // Second pass: each glyph rasterised at its sub-pixel offset and added into the run.
  WalkGlyphs(font, scale, codepoints_, [&](const GlyphPlace& g) {
    const int cp = g.codepoint;
    const float shift = g.shift;
    const int x0 = g.x0;
    const int y0 = g.y0;
    const int x1 = g.x1;
    const int y1 = g.y1;
    const int gw = x1 - x0;
    const int gh = y1 - y0;
    if (gw > 0 && gh > 0) {
      // Each glyph is drawn into its own buffer first, because stb_truetype overwrites its target
      // and neighbouring boxes may overlap.
      glyph_.assign(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0U);
      stbtt_MakeCodepointBitmapSubpixel(font, glyph_.data(), gw, gh, gw, scale, scale, shift, 0.0F,
                                        cp);
      // Subtracting left moves the leftmost pixel to column 0: base 0, x0 -1 and left -1 give 0.
      const int ox = g.base + x0 - left;
      // With ascent 19 and y0 -14 the glyph's top lands on row 5.
      const int oy = ascent + y0;
      for (int y = 0; y < gh; ++y) {
        const int ty = oy + y;
        // A glyph may reach beyond the font's ascent or descent; those rows are cut off.
        if (ty < 0 || ty >= height) {
          continue;
        }
        for (int x = 0; x < gw; ++x) {
          const int tx = ox + x;
          if (tx < 0 || tx >= width) {
            continue;
          }
          std::uint8_t& dst =
              out.coverage[static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(tx)];
          // Summed as int and capped, since 200 + 100 would wrap around in a byte.
          const int sum = dst + glyph_[static_cast<std::size_t>(y * gw + x)];
          dst = static_cast<std::uint8_t>(std::min(sum, 255));
        }
      }
    }
  });
  return true;
}

}  // namespace engine
