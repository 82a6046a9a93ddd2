#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/Services.h"
#include "platform/render/Pixel.h"

namespace engine {

namespace {

void Report(const std::string& line) {
  if (services().app != nullptr) {
    services().app->Log(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

// Straight RGBA key of a colour, 0 for a colour that is not drawn.
std::uint32_t Key(Color c) {
  return pixel::Pack(pixel::ToByte(c.r), pixel::ToByte(c.g), pixel::ToByte(c.b),
                     pixel::ToByte(c.a));
}

// A glyph run as a surface whose alpha is the coverage (ARGB8888).
SDL_Surface* RenderRun(TTF_Font* font, const std::string& run) {
  if (run.empty()) {
    return nullptr;
  }
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.c_str(), SDL_Color{255, 255, 255, 255});
  if (s == nullptr || s->format->format == SDL_PIXELFORMAT_ARGB8888) {
    return s;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return converted;
}

// Lays `color` (premultiplied) times the surface's coverage over the buffer at (left, top).
void Stamp(const SDL_Surface* s, int left, int top, std::uint32_t color,
           std::vector<std::uint32_t>& buf, int width, int height) {
  if (s == nullptr) {
    return;
  }
  for (int y = 0; y < s->h; ++y) {
    const int by = top + y;
    if (by < 0 || by >= height) {
      continue;
    }
    const auto* src = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    std::uint32_t* dst =
        buf.data() + static_cast<std::size_t>(by) * static_cast<std::size_t>(width);
    for (int x = 0; x < s->w; ++x) {
      const int bx = left + x;
      if (bx < 0 || bx >= width) {
        continue;
      }
      const std::uint32_t cov = src[x] >> 24U;
      if (cov == 0U) {
        continue;
      }
      const std::uint32_t c = pixel::Scale(color, cov + (cov >> 7U));
      dst[bx] = pixel::Over(dst[bx], c);
    }
  }
}

}  // namespace

// The SDL2_ttf library and one opened font per pixel size.
class TextCache::Fonts {
 public:
  explicit Fonts(std::string path) : path_(std::move(path)) {
    initialised_ = TTF_Init() == 0;
    ready_ = initialised_;
    if (!ready_) {
      Report(std::string("text: cannot start the font library: ") + TTF_GetError());
      return;
    }
    // Open one size now so that a missing font shows at start.
    if (At(32) == nullptr) {
      ready_ = false;
    }
  }
  ~Fonts() {
    for (auto& [size, font] : fonts_) {
      TTF_CloseFont(font);
    }
    fonts_.clear();
    if (initialised_) {
      TTF_Quit();
    }
  }
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  [[nodiscard]] bool ready() const { return ready_; }

  TTF_Font* At(int size) {
    const auto found = fonts_.find(size);
    if (found != fonts_.end()) {
      return found->second;
    }
    TTF_Font* font = TTF_OpenFont(path_.c_str(), size);
    if (font == nullptr) {
      if (!failed_) {
        Report("text: cannot open the font " + path_ + ": " + TTF_GetError());
      }
      failed_ = true;
      return nullptr;
    }
    fonts_.emplace(size, font);
    return font;
  }

 private:
  std::string path_;
  std::map<int, TTF_Font*> fonts_;
  bool initialised_ = false;
  bool ready_ = false;
  bool failed_ = false;
};

TextCache::TextCache(std::string fontPath) : fonts_(std::make_unique<Fonts>(std::move(fontPath))) {}

TextCache::~TextCache() = default;

bool TextCache::available() const { return fonts_->ready(); }

const TextBitmap* TextCache::Get(const Text& label, int pixelSize) {
  if (label.text().empty() || !fonts_->ready()) {
    return nullptr;
  }
  const Color solid{label.color.r, label.color.g, label.color.b, 1.0F};
  const std::uint32_t fill = Key(solid);
  const std::uint32_t outline = label.outline.a > 0.0F ? Key(label.outline) : 0U;
  Entry& e = entries_[&label];
  if (!e.made || e.size != pixelSize || e.align != label.align || e.fill != fill ||
      e.outline != outline || e.text != label.text()) {
    e.made = true;
    e.text = label.text();
    e.size = pixelSize;
    e.align = label.align;
    e.fill = fill;
    e.outline = outline;
    e.ok = Render(e.text, pixelSize, label.align, solid, label.outline, e.bitmap);
  }
  return e.ok ? &e.bitmap : nullptr;
}

bool TextCache::Render(std::string_view s, int pixelSize, Text::Align align, Color fill,
                       Color outline, TextBitmap& out) {
  out = TextBitmap{};
  TTF_Font* font = fonts_->ready() ? fonts_->At(pixelSize) : nullptr;
  if (font == nullptr || s.empty()) {
    return false;
  }
  const int border = outline.a > 0.0F ? std::max(1, (pixelSize + 8) / 16) : 0;
  struct Line {
    SDL_Surface* fill = nullptr;
    SDL_Surface* outline = nullptr;
    int width = 0;
  };
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start <= s.size()) {
    const std::size_t end = std::min(s.find('\n', start), s.size());
    line_.assign(s.substr(start, end - start));
    if (!line_.empty() && line_.back() == '\r') {
      line_.pop_back();
    }
    Line& l = lines.emplace_back();
    l.fill = RenderRun(font, line_);
    if (border > 0 && l.fill != nullptr) {
      TTF_SetFontOutline(font, border);
      l.outline = RenderRun(font, line_);
      TTF_SetFontOutline(font, 0);
    }
    l.width = l.fill != nullptr ? l.fill->w + 2 * border : 0;
    start = end + 1;
  }
  int width = 0;
  for (const Line& l : lines) {
    width = std::max(width, l.width);
  }
  const int lineSkip = std::max(1, TTF_FontLineSkip(font));
  const int height =
      TTF_FontHeight(font) + 2 * border + lineSkip * (static_cast<int>(lines.size()) - 1);
  const bool drawn = width > 0 && height > 0;
  if (drawn) {
    scratch_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0U);
    const std::uint32_t fillColor = pixel::Premultiplied(fill);
    const std::uint32_t outlineColor = pixel::Premultiplied(outline);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Line& l = lines[i];
      const int top = static_cast<int>(i) * lineSkip;
      int left = 0;
      if (align == Text::Align::Center) {
        left = (width - l.width) / 2;
      } else if (align == Text::Align::Right) {
        left = width - l.width;
      }
      Stamp(l.outline, left, top, outlineColor, scratch_, width, height);
      Stamp(l.fill, left + border, top + border, fillColor, scratch_, width, height);
    }
    out.width = width;
    out.height = height;
    out.texture.Build(width, height, scratch_.data(), true);
  }
  for (Line& l : lines) {
    SDL_FreeSurface(l.fill);
    SDL_FreeSurface(l.outline);
  }
  return drawn;
}

}  // namespace engine
