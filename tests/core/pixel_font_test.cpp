#include "core/pixel_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/pixels.h"

namespace orvane::core {
namespace pixel_font_test {

constexpr Rgba INK = Rgba::of(230, 230, 230);
// An opaque colour has the same channels with or without premultiplied alpha, so this can be
// compared directly with the image words.
constexpr uint32_t INK_WORD = argb(255, 230, 230, 230);

// The image as rows of '#' (ink) and '.' (untouched), so expectations read like the glyphs.
std::vector<std::string> art(const Image& image) {
  std::vector<std::string> rows;
  for (uint32_t y = 0; y < image.height(); ++y) {
    std::string row;
    // Any non-zero word counts as ink, so comparisons made through this helper check shape and not
    // colour.
    for (uint32_t x = 0; x < image.width(); ++x) row += image.at(x, y) == 0 ? '.' : '#';
    rows.push_back(row);
  }
  return rows;
}

// With the default arguments one font pixel is one device pixel, so the picture shows the glyph
// bits directly.
Image drawn(uint32_t width, uint32_t height, std::string_view text, float x, float y, float pixel = 1.0f,
            const Transform& transform = {}) {
  Image image(width, height);
  draw_pixel_text(image.pixels(), text, INK, transform, x, y, pixel);
  return image;
}

TEST(PixelFontTable, HoldsTheFortyOneListedGlyphs) {
  // Unlisted slots hold an empty glyph, so the listed ones are found by subtracting: 26 letters,
  // 10 digits and 5 signs make 41.
  const auto blank = std::ranges::count(PIXEL_FONT, PixelGlyph{});
  EXPECT_EQ(PIXEL_FONT.size() - static_cast<size_t>(blank), 41u);
  for (char c : std::string_view("+-./0123456789:abcdefghijklmnopqrstuvwxyz")) {
    SCOPED_TRACE(c);
    EXPECT_NE(pixel_glyph(c), PixelGlyph{});
    // A row uses three bits, one for each column, so 7 is a full row.
    EXPECT_TRUE(std::ranges::all_of(pixel_glyph(c), [](uint8_t row) { return row <= 7; }));
  }
}

// A glyph is three columns wide and five rows high, and the fourth column of its cell is spacing:
// nine cells make 36 pixels.
TEST(PixelFont, DrawsNineCharactersInNineCellsOfFourFontPixels) {
  // Capitals come out as lower case; the space leaves its cell empty.
  const std::vector<std::string> expected = {
      "###.....###......#......#.#.###.##..",
      "#.#.......#.....##......#.#.#...#.#.",
      "#.#......##......#......#.#.##..##..",
      "#.#.......#......#......#.#.#...#.#.",
      "###..#..###..#..###......#..###.#.#.",
  };
  EXPECT_EQ(art(drawn(36, 5, "0.3.1 VER", 0, 0)), expected);
  EXPECT_EQ(art(drawn(36, 5, "0.3.1 ver", 0, 0)), expected);
}

// The string literal is split before "b" because b is a hex digit and would otherwise be read as
// part of the `\xFF` escape.
TEST(PixelFont, CountsCharactersNotBytesAndLeavesUnknownOnesEmpty) {
  // "~" is past the table, "é" takes two bytes, 0xFF is no UTF-8 at all: each is one empty cell.
  const Image text = drawn(20, 5, "a~\xC3\xA9\xFF" "b", 0, 0);
  Image expected = drawn(20, 5, "a", 0, 0);
  // "b" is the fifth character, so its cell starts at 4 * 4 = 16. Counting the two bytes of "é"
  // separately would push it to 20, outside the image.
  draw_pixel_text(expected.pixels(), "b", INK, {}, 16, 0, 1);
  EXPECT_EQ(art(text), art(expected));
  EXPECT_EQ(art(drawn(12, 5, " \t?", 0, 0)), art(Image(12, 5)));
}

TEST(PixelFont, FillsWholePixelsWithoutAntiAliasingAtAnyScale) {
  // "8" has three full rows; at every scale each font pixel snaps to whole device pixels,
  // neighbouring squares meet without a gap, and nothing is partly covered.
  const float scales[] = {1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 3.0f};
  for (float scale : scales) {
    SCOPED_TRACE(scale);
    const Transform transform = Transform::scale_then_translate(scale, 0.5f, 0.0f);
    const Image image = drawn(20, 20, "8", 1.2f, 0.7f, 1.5f, transform);
    // Edges are rounded after the transform, not widths. At scale 1 the edges 1.7, 3.2, 4.7 and
    // 6.2 round to 2, 3, 5 and 6, so the three font pixels come out 1, 2 and 1 wide yet still
    // touch.
    const auto left = static_cast<uint32_t>(std::round(1.2f * scale + 0.5f));
    const auto right = static_cast<uint32_t>(std::round((1.2f + 4.5f) * scale + 0.5f));
    const auto top = static_cast<uint32_t>(std::round(0.7f * scale));
    for (uint32_t y = 0; y < image.height(); ++y) {
      for (uint32_t x = 0; x < image.width(); ++x) {
        SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
        const uint32_t word = image.at(x, y);
        ASSERT_TRUE(word == 0 || word == INK_WORD);
        if (word != 0) {
          EXPECT_GE(x, left);
          EXPECT_LT(x, right);
        }
      }
    }
    // An unbroken row proves that neighbours share the same rounded edge.
    for (uint32_t x = left; x < right; ++x) EXPECT_EQ(image.at(x, top), INK_WORD) << "top row at x " << x;
  }
}

TEST(PixelFont, PlacesSquaresThroughTheTransform) {
  // "." at (7, 3) with font pixels of 1.5 at scale 2: its one square is logical
  // (8.5, 9)..(10, 10.5), device (17, 18)..(20, 21) after a shift of (0, 0).
  const Image image = drawn(24, 24, ".", 7, 3, 1.5f, Transform::scale_then_translate(2, 0, 0));
  for (uint32_t y = 0; y < 24; ++y) {
    for (uint32_t x = 0; x < 24; ++x) {
      SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
      // The dot is in column 1, row 4 of its glyph: x = 7 + 1.5 and y = 3 + 4 * 1.5, then doubled.
      const bool inside = x >= 17 && x < 20 && y >= 18 && y < 21;
      EXPECT_EQ(image.at(x, y), inside ? INK_WORD : 0u);
    }
  }
}

TEST(PixelFont, ClipsToTheTarget) {
  // Shifted by (-1, -2), the glyph loses its first column and top two rows. The clear third column
  // is the cell's spacing.
  const std::vector<std::string> expected = {"##.", ".#.", "##."};
  EXPECT_EQ(art(drawn(3, 3, "8", -1, -2)), expected);
  EXPECT_EQ(art(drawn(3, 3, "8", 1e9f, 0)), art(Image(3, 3)));
  // With font pixels this large the whole target lies inside column 1, row 1 of the "8", which is
  // a hole, so it stays empty. The huge coordinates also have to be clipped before they can
  // overflow an integer pixel index.
  EXPECT_EQ(art(drawn(3, 3, "8", -1e9f, -1e9f, 1e9f)), art(Image(3, 3)));
}

TEST(PixelFont, BlendsTranslucentColoursSourceOver) {
  struct Case {
    const char* what;
    uint32_t beneath;
    uint32_t expected;
  };
  // Image words hold premultiplied colour. Red at alpha 128 contributes 128 and keeps 127/255 of
  // what is beneath: over white, red is 128 + 127 = 255 and green and blue are 127.
  const Case cases[] = {
      {"over opaque white", argb(255, 255, 255, 255), argb(255, 255, 127, 127)},
      {"over nothing", 0, argb(128, 128, 0, 0)},
      {"over opaque black", argb(255, 0, 0, 0), argb(255, 128, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image image(1, 1);
    image.words()[0] = c.beneath;
    // The offset (-1, -4) moves the dot's only square onto the single pixel of the image.
    draw_pixel_text(image.pixels(), ".", Rgba::of(255, 0, 0, 128), {}, -1, -4, 1);
    EXPECT_EQ(image.at(0, 0), c.expected);
  }
}

}  // namespace pixel_font_test
}  // namespace orvane::core
