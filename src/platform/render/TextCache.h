#pragma once
// Text labels rendered with the TrueType rasteriser into bitmaps, kept per label and made again
// only when what it shows changes (string, size, alignment, colours).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/PreparedTexture.h"
#include "platform/render/TrueTypeFont.h"
#include "platform/ui/Ui.h"

namespace engine {

struct TextBitmap {
  int width = 0;  // pixels
  int height = 0;
  PreparedTexture texture;  // the fill in its colour at full alpha, over the outline
};

class TextCache {
 public:
  explicit TextCache(std::string fontPath);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // False when the font could not be opened: labels then draw nothing.
  [[nodiscard]] bool available() const;
  // The label's bitmap at a font size in pixels; nullptr when there is nothing to draw. The
  // label's alpha is not part of it (it is applied when drawn).
  const TextBitmap* Get(const Text& label, int pixelSize);
  // Renders `s` ('\n' breaks lines, each aligned in the block) into `out`.
  bool Render(std::string_view s, int pixelSize, Text::Align align, Color fill, Color outline,
              TextBitmap& out);

 private:
  struct Entry {
    std::string text;
    int size = 0;
    Text::Align align = Text::Align::Center;
    std::uint32_t fill = 0;
    std::uint32_t outline = 0;
    bool made = false;
    bool ok = false;
    TextBitmap bitmap;
  };
  TrueTypeFont font_;
  std::string fontPath_;
  bool reported_ = false;
  std::vector<GlyphRun> runs_;
  std::vector<std::uint8_t> outline_;
  std::unordered_map<const Text*, Entry> entries_;
  std::vector<std::uint32_t> scratch_;
  std::string line_;
};

}  // namespace engine
