// Characters the embedded font lacks are drawn from the system's fonts (Debian's DejaVu
// where nothing else is installed), found by coverage on first need; text the embedded
// font covers is drawn exactly as without fallbacks.

#include "text/fallback_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/pixels.h"
#include "core/transform.h"
#include "support/pixel_match.h"
#include "text/font_data.h"
#include "text/text.h"

namespace orvane::text {
namespace fallback_fonts_test {

std::shared_ptr<const Face> jost() {
  static const auto face = std::make_shared<const Face>(JOST_MEDIUM, 0);
  return face;
}

// `text` at 22 pixels, white on a transparent frame.
core::Image drawn(Text& cache, const std::string& text) {
  core::Image image(400, 40);
  cache.draw(image.pixels(), text, {jost(), {1, 1, 1, 1}, 22.0f}, core::Transform{}, 4, 30);
  return image;
}

size_t ink(const core::Image& image) {
  return static_cast<size_t>(std::ranges::count_if(image.words(), [](uint32_t word) { return word != 0; }));
}

Text with_fallback() { return Text(std::make_unique<FallbackFonts>()); }

TEST(FallbackFonts, ScriptsTheEmbeddedFontLacksAreDrawnNotLeftBlank) {
  const struct {
    const char* what;
    const char* text;
  } rows[] = {
      {"Hebrew", "\u05E9\u05DC\u05D5\u05DD"},
      {"an emoji", "\U0001F600"},
      {"a smiley from the symbols block", "\u263A"},
      {"an ill-formed byte, read as U+FFFD", "\xFF"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Text plain;
    EXPECT_EQ(ink(drawn(plain, row.text)), 0u) << "the embedded font alone leaves it blank";
    Text cache = with_fallback();
    EXPECT_GT(ink(drawn(cache, row.text)), 20u);
    EXPECT_GT(cache.width(*jost(), row.text, 11.0f, 1.0f), 3.0f);
    EXPECT_EQ(cache.fallback()->faces_open(), 1u);
  }
}

TEST(FallbackFonts, AreOpenedOnlyForACharacterTheEmbeddedFontLacks) {
  Text cache = with_fallback();
  Text plain;
  // Covered text is the embedded font's, pixel for pixel, and opens no system font.
  for (const char* text : {"Warm Pad", "Caf\u00e9 \u2014 Bass 2", "AVA To"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(core::same(drawn(cache, text), drawn(plain, text)));
    EXPECT_FLOAT_EQ(cache.width(*jost(), text, 11.0f, 2.0f), plain.width(*jost(), text, 11.0f, 2.0f));
  }
  EXPECT_EQ(cache.fallback()->faces_open(), 0u);
  // Mixed text: the Latin part keeps its place and kerning; the rest is the fallback's.
  const std::string latin = "AVA ";
  const std::string mixed = latin + "\u05E9\u05DC\u05D5\u05DD";
  const core::Image both = drawn(cache, mixed);
  const core::Image alone = drawn(plain, latin);
  const auto end = static_cast<uint32_t>(4 + plain.width(*jost(), latin, 22.0f, 1.0f));
  for (uint32_t y = 0; y < both.height(); ++y) {
    for (uint32_t x = 0; x + 2 < end; ++x) ASSERT_EQ(both.at(x, y), alone.at(x, y)) << x << ", " << y;
  }
  EXPECT_GT(ink(both), ink(alone));
  EXPECT_EQ(cache.fallback()->faces_open(), 1u);
  const Glyph& shin = cache.glyph(*jost(), U'\u05E9', 22.0f);
  EXPECT_GE(shin.face, FallbackFonts::FIRST_ID);
  EXPECT_NE(shin.index, 0u);
  EXPECT_EQ(cache.glyph(*jost(), U'A', 22.0f).face, jost()->id());
}

TEST(FallbackFonts, ACharacterNoFontHasShowsAMissingGlyphBoxAndControlsStayBlank) {
  Text cache = with_fallback();
  // A private-use code point of the last plane: no font of the system draws it.
  EXPECT_GT(ink(drawn(cache, "\U0010FFFD")), 20u);
  EXPECT_EQ(ink(drawn(cache, "\t\x7F")), 0u);
  EXPECT_LE(cache.fallback()->faces_open(), FallbackFonts::MAX_FACES);
}

}  // namespace fallback_fonts_test
}  // namespace orvane::text
