/*
 * Turns text labels into bitmaps and keeps one for each label address. Get compares what the label
 * shows with its entry and calls Render on a difference. Render rasterises line by line, measures
 * the block, stamps outline and fill into a premultiplied buffer and builds the texture from it.
 * The work buffers are members reused by the next call, so calls on one cache must not overlap.
 */
#include "platform/render/TextCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Services.h"
#include "platform/render/Pixel.h"

namespace engine {

namespace {

// Falls back to stderr so that a message still comes out when no app service is set.
void Report(const std::string& line) {
  if (services().app != nullptr) {
    services().app->Error(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

// Straight RGBA key of a colour, 0 for a colour that is not drawn.
std::uint32_t Key(Color c) {
  // Colours are compared as bytes, so a change too small to alter a byte does not cause a new
  // render.
  return pixel::Pack(pixel::ToByte(c.r), pixel::ToByte(c.g), pixel::ToByte(c.b),
                     pixel::ToByte(c.a));
}

// The coverage grown by `radius` pixels in every direction, with a soft edge: the outline.
// `out` is (w + 2r) x (h + 2r).
void Dilate(const GlyphRun& run, int radius, std::vector<std::uint8_t>& out) {
  const int w = run.width + 2 * radius;
  const int h = run.height + 2 * radius;
  out.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0U);
  // The half pixel makes the soft edge. With radius 2 the reach is 2.5: an offset of (2, 0) weighs
  // 0.5, (1, 2) about 0.26, and (2, 2) lies beyond it and is skipped.
  const float reach = static_cast<float>(radius) + 0.5F;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      const float weight = std::clamp(reach - d, 0.0F, 1.0F);
      if (weight <= 0.0F) {
        continue;
      }
      // In 256ths, so that full weight keeps the coverage exactly: 255 * 256 >> 8 is 255.
      const int k = static_cast<int>(std::lround(weight * 256.0F));
      for (int y = 0; y < run.height; ++y) {
        const std::uint8_t* src =
            run.coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(run.width);
        // Adding radius to offsets that start at -radius keeps every shifted copy inside the
        // padded buffer.
        std::uint8_t* dst =
            out.data() + static_cast<std::size_t>(y + radius + dy) * static_cast<std::size_t>(w) +
            static_cast<std::size_t>(radius + dx);
        for (int x = 0; x < run.width; ++x) {
          const auto v = static_cast<std::uint8_t>((src[x] * k) >> 8);
          // The strongest copy wins; adding them up would saturate the soft edge where many copies
          // overlap.
          dst[x] = std::max(dst[x], v);
        }
      }
    }
  }
}

// Lays `color` (premultiplied) times the coverage over the buffer at (left, top).
void Stamp(const std::uint8_t* cov, int cw, int ch, int left, int top, std::uint32_t color,
           std::vector<std::uint32_t>& buf, int width, int height) {
  // Rows and columns outside the buffer are skipped, so a stamp may hang over its edge.
  for (int y = 0; y < ch; ++y) {
    const int by = top + y;
    if (by < 0 || by >= height) {
      continue;
    }
    const std::uint8_t* src = cov + static_cast<std::size_t>(y) * static_cast<std::size_t>(cw);
    std::uint32_t* dst =
        buf.data() + static_cast<std::size_t>(by) * static_cast<std::size_t>(width);
    for (int x = 0; x < cw; ++x) {
      const int bx = left + x;
      const std::uint32_t c0 = src[x];
      if (bx < 0 || bx >= width || c0 == 0U) {
        continue;
      }
      // Widens 0..255 to 0..256 so that full coverage becomes 256: 255 gives 256, 128 gives 129,
      // 127 stays.
      const std::uint32_t c = pixel::Scale(color, c0 + (c0 >> 7U));
      dst[bx] = pixel::Over(dst[bx], c);
    }
  }
}

}  // namespace

// font_ is declared before fontPath_, so the font is opened before the path is moved from. A
// failure is reported here once, and Get then returns nullptr.
TextCache::TextCache(std::string fontPath) : font_(fontPath), fontPath_(std::move(fontPath)) {
  if (!font_.ok()) {
    Report("text: cannot open the font " + fontPath_ + ": " + font_.error());
    reported_ = true;
  }
}

TextCache::~TextCache() = default;

bool TextCache::available() const { return font_.ok(); }

const TextBitmap* TextCache::Get(const Text& label, int pixelSize) {
  if (label.text().empty() || !font_.ok()) {
    return nullptr;
  }
  // Alpha is fixed at 1 so that a fading label keeps its bitmap.
  const Color solid{label.color.r, label.color.g, label.color.b, 1.0F};
  const std::uint32_t fill = Key(solid);
  // An invisible outline has key 0 whatever its colour, so changing that colour renders nothing
  // again.
  const std::uint32_t outline = label.outline.a > 0.0F ? Key(label.outline) : 0U;
  // Keyed by address, but the contents are compared too, so another label at a reused address gets
  // its own bitmap. Map elements stay in place, so the returned pointer outlives later insertions,
  // though a later Get for this label may redraw what it points to.
  Entry& e = entries_[&label];
  if (!e.made || e.size != pixelSize || e.align != label.align || e.fill != fill ||
      e.outline != outline || e.text != label.text()) {
    e.made = true;
    e.text = label.text();
    e.size = pixelSize;
    e.align = label.align;
    e.fill = fill;
    e.outline = outline;
    // A failure is remembered as well and is not tried again until something the label shows
    // changes.
    e.ok = Render(e.text, pixelSize, label.align, solid, label.outline, e.bitmap);
  }
  return e.ok ? &e.bitmap : nullptr;
}

bool TextCache::Render(std::string_view s, int pixelSize, Text::Align align, Color fill,
                       Color outline, TextBitmap& out) {
  out = TextBitmap{};
  if (!font_.ok() || s.empty() || pixelSize <= 0) {
    return false;
  }
  // About a sixteenth of the size, rounded, and at least one pixel: size 24 gives 2, size 16 gives
  // 1, size 5 gives 1.
  const int border = outline.a > 0.0F ? std::max(1, (pixelSize + 8) / 16) : 0;
  std::size_t count = 0;
  std::size_t start = 0;
  // With <= a trailing line break still yields a last, empty line: "a\n" makes two. Without a
  // further break, end is the string's size and start then passes it, which ends the loop.
  while (start <= s.size()) {
    const std::size_t end = std::min(s.find('\n', start), s.size());
    line_.assign(s.substr(start, end - start));
    if (!line_.empty() && line_.back() == '\r') {
      line_.pop_back();
    }
    // runs_ grows but does not shrink, so past count it may hold runs of an earlier text.
    if (runs_.size() <= count) {
      runs_.emplace_back();
    }
    // The result can be ignored: an empty line leaves a run of width 0, which is not stamped but
    // still takes up its line's height.
    font_.Render(line_, pixelSize, runs_[count]);
    ++count;
    start = end + 1;
  }
  int width = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (runs_[i].width > 0) {
      width = std::max(width, runs_[i].width + 2 * border);
    }
  }
  const int lineSkip = std::max(1, font_.LineSkip(pixelSize));
  // One full line plus a skip for each further one: height 28, border 2, skip 30 and 3 lines give
  // 28 + 4 + 60 = 92.
  const int height =
      font_.Height(pixelSize) + 2 * border + lineSkip * (static_cast<int>(count) - 1);
  if (width <= 0 || height <= 0) {
    return false;
  }
  scratch_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0U);
  const std::uint32_t fillColor = pixel::Premultiplied(fill);
  const std::uint32_t outlineColor = pixel::Premultiplied(outline);
  for (std::size_t i = 0; i < count; ++i) {
    const GlyphRun& run = runs_[i];
    if (run.width <= 0) {
      continue;
    }
    const int lineWidth = run.width + 2 * border;
    const int top = static_cast<int>(i) * lineSkip;
    int left = 0;
    if (align == Text::Align::Center) {
      left = (width - lineWidth) / 2;
    } else if (align == Text::Align::Right) {
      left = width - lineWidth;
    }
    if (border > 0) {
      Dilate(run, border, outline_);
      Stamp(outline_.data(), lineWidth, run.height + 2 * border, left, top, outlineColor, scratch_,
            width, height);
    }
    // The fill goes on after the outline, moved in by the border that Dilate added on each side.
    Stamp(run.coverage.data(), run.width, run.height, left + border, top + border, fillColor,
          scratch_, width, height);
  }
  out.width = width;
  out.height = height;
  out.texture.Build(width, height, scratch_.data(), true);
  return true;
}

}  // namespace engine
