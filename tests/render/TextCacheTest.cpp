/*
 * Renders short strings through the font rasteriser and through the text cache, and checks the
 * bitmaps by comparing their sizes with each other, not against stored images. The tests that
 * expect pictures first assert that the font loaded, so a missing asset fails there and not as a
 * puzzling size mismatch. The last test takes the other path, with a font file that does not
 * exist.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/TextCache.h"
#include "platform/render/TrueTypeFont.h"
#include "platform/services/Resources.h"

namespace {

using engine::Color;
using engine::Text;

std::string FontPath() { return engine::Resources(TESSIT_ASSETS_DIR).FontPath(); }

// Counts pixels with any coverage above zero, so a faint edge pixel weighs as much as a solid one.
int Covered(const engine::GlyphRun& run) {
  int n = 0;
  for (const std::uint8_t c : run.coverage) {
    n += c > 0 ? 1 : 0;
  }
  return n;
}

TEST(TrueTypeText, LinesGrowWithTheirTextAndSize) {
  engine::TrueTypeFont font(FontPath());
  ASSERT_TRUE(font.ok());
  engine::GlyphRun one;
  engine::GlyphRun two;
  engine::GlyphRun big;
  ASSERT_TRUE(font.Render("Level 1", 32, one));
  ASSERT_TRUE(font.Render("Level 12", 32, two));
  ASSERT_TRUE(font.Render("Level 1", 64, big));
  EXPECT_GT(two.width, one.width);
  EXPECT_EQ(two.height, one.height);
  EXPECT_NEAR(big.width, 2 * one.width, 3);
  // At least one pixel in eight must be inked, which a blank bitmap of the right size would fail.
  EXPECT_GT(Covered(one), one.width * one.height / 8);
  // Accented letters decode as one glyph each; a stray continuation byte is kept, not dropped.
  engine::GlyphRun accents;
  ASSERT_TRUE(font.Render("\xC3\xA9t\xC3\xA9", 32, accents));
  EXPECT_GT(Covered(accents), 0);
  engine::GlyphRun broken;
  EXPECT_TRUE(font.Render("a\x80", 32, broken));
  EXPECT_EQ(font.Render("", 32, broken), false);
}

TEST(TrueTypeText, OutlineAndLineBreaksEnlargeTheBitmap) {
  engine::TextCache cache(FontPath());
  ASSERT_TRUE(cache.available());
  const Color white{1, 1, 1, 1};
  const Color none{0, 0, 0, 0};
  engine::TextBitmap plain;
  engine::TextBitmap outlined;
  engine::TextBitmap twoLines;
  ASSERT_TRUE(cache.Render("34", 32, Text::Align::Center, white, none, plain));
  ASSERT_TRUE(cache.Render("34", 32, Text::Align::Center, white, {0, 0, 0, 1}, outlined));
  ASSERT_TRUE(cache.Render("12\n34", 32, Text::Align::Center, white, none, twoLines));
  EXPECT_EQ(outlined.width, plain.width + 4);  // a border of 2 pixels at 32 pixels
  EXPECT_EQ(outlined.height, plain.height + 4);
  EXPECT_GT(twoLines.height, plain.height + 20);
  // The wider line sets the width, so equality relies on "12" being no wider than "34" in this
  // font.
  EXPECT_EQ(twoLines.width, plain.width);
}

TEST(TrueTypeText, AMissingFontDrawsNothing) {
  engine::TextCache cache("/nonexistent/font.ttf");
  EXPECT_FALSE(cache.available());
  engine::TextBitmap out;
  EXPECT_FALSE(cache.Render("x", 32, Text::Align::Center, {1, 1, 1, 1}, {0, 0, 0, 0}, out));
  EXPECT_EQ(out.width, 0);
}

}  // namespace
