// Title lettering rendered from DejaVu Sans Bold through signed distance
// fields, which gives clean outlines and shadows at any thickness.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "generators.hpp"
#include "image.hpp"
#include "stb.hpp"

namespace ag {

namespace {

// Draws the title word into an image by merging the distance fields of its letters into one
// picture-sized field, then painting that field several times at different offsets. Measuring at
// unit scale comes first because the scale, the baseline and the starting pen position all follow
// from it. A font that cannot be opened or parsed ends in an exception.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Each char is passed on as one code point, so the text has to stay ASCII.
constexpr const char* kTitle = "Tessit";
// Has to stay above the largest offset painted below (9), since the field is flat beyond this
// distance.
constexpr int kPad = 16;  // SDF reach in pixels

std::vector<unsigned char> read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot open font ") + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

Image render_title(int w, int h) {
  // The font info keeps a pointer into this buffer, so it must outlive every stbtt call below.
  const std::vector<unsigned char> font = read_file(kFontPath);
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0)))
    throw std::runtime_error("bad font file");

  const std::string text = kTitle;
  // Measure at unit scale, then fit the word into the picture with margin.
  auto advance = [&](float scale) {
    float x = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
      int adv = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&info, text[i], &adv, &lsb);
      x += float(adv) * scale;
      if (i + 1 < text.size())
        x += float(stbtt_GetCodepointKernAdvance(&info, text[i], text[i + 1])) * scale;
    }
    return x;
  };
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
  stbtt_GetCodepointBox(&info, 'T', &cx0, &cy0, &cx1, &cy1);
  const float margin = 22.0f;
  const float cap = float(cy1);  // cap height in font units
  // The tighter of the two fits wins: a 400x200 picture leaves 356 px for the width and 156 px for
  // the capitals.
  const float scale =
      std::min((float(w) - 2 * margin) / advance(1.0f), (float(h) - 2 * margin) / cap);
  const float width = advance(scale);
  // Rows grow downwards: with h = 200 and 100 px capitals the baseline is 150 - 4 = 146, so they
  // span rows 46 to 146.
  const float baseline = 0.5f * (float(h) + cap * scale) - 4.0f;

  // Distance field in pixels, positive inside the letters.
  std::vector<float> field(std::size_t(w) * std::size_t(h), -float(kPad));
  float pen = 0.5f * (float(w) - width);
  for (std::size_t i = 0; i < text.size(); ++i) {
    int gw = 0, gh = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, text[i], kPad, 128,
                                               128.0f / float(kPad), &gw, &gh, &xoff, &yoff);
    // Null for a glyph without an outline, such as a space; the pen still advances.
    if (sdf) {
      // Only the drawing position is rounded; the pen keeps its fraction, so errors don't add up
      // along the word.
      const int ox = int(std::lround(pen)) + xoff, oy = int(std::lround(baseline)) + yoff;
      for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) {
          const int px = ox + x, py = oy + y;
          if (px < 0 || py < 0 || px >= w || py >= h) continue;
          // Byte 128 is the edge and 8 steps make a pixel: 168 gives 5 px inside, 0 gives 16 px
          // outside.
          const float d = (float(sdf[y * gw + x]) - 128.0f) / (128.0f / float(kPad));
          float& f = field[std::size_t(py) * std::size_t(w) + std::size_t(px)];
          // Padded glyph boxes overlap, so the larger value is kept; plain assignment would let
          // one letter's padding erase its neighbour.
          f = std::max(f, d);
        }
      stbtt_FreeSDF(sdf, nullptr);
    }
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info, text[i], &adv, &lsb);
    pen += float(adv) * scale;
    if (i + 1 < text.size())
      pen += float(stbtt_GetCodepointKernAdvance(&info, text[i], text[i + 1])) * scale;
  }

  // Bilinear lookup; with Frame{0, 0, 1} shape space is (x, -y) in pixels.
  const Sdf letters = [&field, w, h](V2 p) {
    // Samples sit at pixel centres: x = 10.5 reads column 10 exactly.
    const float fx = std::clamp(p.x - 0.5f, 0.0f, float(w - 1)),
                fy = std::clamp(-p.y - 0.5f, 0.0f, float(h - 1));
    const int x0 = int(fx), y0 = int(fy);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float tx = fx - float(x0), ty = fy - float(y0);
    auto at = [&](int x, int y) { return field[std::size_t(y) * std::size_t(w) + std::size_t(x)]; };
    const float v = lerp(lerp(at(x0, y0), at(x1, y0), tx), lerp(at(x0, y1), at(x1, y1), tx), ty);
    // Shapes are negative inside, the opposite of the field.
    return -v;
  };

  Image img(w, h);
  const Frame f{0.0f, 0.0f, 1.0f};
  const float top = baseline - cap * scale, bottom = baseline;
  img.soft(letters, f, rgb(8, 8, 36, 0.55f), 4.0f, 0.0f, 6.0f, 9.0f);
  // Painted from the widest offset to the narrowest, so each layer leaves a rim of the one
  // beneath.
  img.fill(letters, f, rgb(36, 26, 84), 9.0f);
  img.fill(letters, f, rgb(255, 250, 235), 4.0f);
  img.fill(letters, f, vgradient(rgb(255, 232, 96), rgb(255, 132, 28), top, bottom), 1.0f);
  // Glossy upper half.
  const Sdf upper =
      intersect(letters, [top, bottom](V2 p) { return -p.y - 0.5f * (top + bottom) + 6.0f; });
  // With capitals from 46 to 146 the gloss stops at row 90, 6 px above their middle.
  img.fill(upper, f, rgb(255, 255, 255, 0.22f), -1.0f);
  return img;
}

}  // namespace ag
