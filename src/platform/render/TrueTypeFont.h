#pragma once
// One TrueType font file read into memory and rasterised with stb_truetype: the same glyph
// coverage on every backend, desktop and browser alike.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The coverage (0..255) of one line of text, `width` x `height`, baseline at `baseline`.
struct GlyphRun {
  int width = 0;
  int height = 0;
  int baseline = 0;
  std::vector<std::uint8_t> coverage;
};

class TrueTypeFont {
 public:
  // Reads (as an asset file, see AssetFile.h) and parses the file; `ok()` says whether that
  // worked, `error()` why not.
  explicit TrueTypeFont(const std::string& path);
  ~TrueTypeFont();
  TrueTypeFont(const TrueTypeFont&) = delete;
  TrueTypeFont& operator=(const TrueTypeFont&) = delete;

  [[nodiscard]] bool ok() const { return info_ != nullptr; }
  [[nodiscard]] const std::string& error() const { return error_; }

  // Vertical metrics in whole pixels for an em of `pixelSize` pixels.
  [[nodiscard]] int Ascent(int pixelSize) const;
  [[nodiscard]] int Height(int pixelSize) const;    // ascent to descent
  [[nodiscard]] int LineSkip(int pixelSize) const;  // baseline to baseline

  // Rasterises a UTF-8 line (no line breaks) with kerning and sub-pixel placement.
  // False (and an empty run) when nothing would be drawn.
  bool Render(std::string_view utf8, int pixelSize, GlyphRun& out);

 private:
  struct Info;
  [[nodiscard]] float Scale(int pixelSize) const;
  std::vector<unsigned char> data_;
  std::unique_ptr<Info> info_;
  std::string error_;
  std::vector<int> codepoints_;
  std::vector<std::uint8_t> glyph_;
};

}  // namespace engine
