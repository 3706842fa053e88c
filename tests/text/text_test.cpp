#include "text/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "core/pixels.h"
#include "core/transform.h"
#include "support/pixel_match.h"
#include "text/font_data.h"

namespace orvane::text {
namespace {

using core::Image;
using core::PixelRect;
using core::Rect;
using core::Rgba;
using core::Transform;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr Rgba WHITE{1, 1, 1, 1};

std::shared_ptr<const Face> jost() {
  static const auto face = std::make_shared<const Face>(JOST_MEDIUM, 0);
  return face;
}

TextStyle style(float size, Rgba colour = WHITE) { return {jost(), colour, size}; }

// True when two images of one size hold the same words.
bool any_ink(const Image& image) {
  return std::ranges::any_of(image.words(), [](uint32_t word) { return word != 0; });
}

// True when ink lies on both sides of each edge of `window` somewhere along it.
bool ink_straddles_every_edge(const Image& image, const PixelRect& window) {
  // The casts turn -1 into a huge index, so the window must leave at least one pixel of image on
  // every side.
  const auto ink = [&](int32_t x, int32_t y) {
    return image.at(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) != 0;
  };
  const int32_t right = window.x + static_cast<int32_t>(window.w);
  const int32_t bottom = window.y + static_cast<int32_t>(window.h);
  bool left_edge = false, right_edge = false, top_edge = false, bottom_edge = false;
  for (int32_t y = window.y; y < bottom; ++y) {
    // Both pixels of a pair must hold ink in the same row; ink on the two sides in different rows
    // doesn't show that a glyph crosses the edge.
    left_edge |= ink(window.x - 1, y) && ink(window.x, y);
    right_edge |= ink(right - 1, y) && ink(right, y);
  }
  for (int32_t x = window.x; x < right; ++x) {
    top_edge |= ink(x, window.y - 1) && ink(x, window.y);
    bottom_edge |= ink(x, bottom - 1) && ink(x, bottom);
  }
  return left_edge && right_edge && top_edge && bottom_edge;
}

// The count is the size times four, rounded: 11.125 gives 44.5 and so 45, 11.12 gives 44.48 and so
// 44. Negative and NaN sizes count as 0, and 1e10 saturates at the largest value instead of
// overflowing.
TEST(QuantiseSize, CountsQuarterPixelsRoundingHalfAway) {
  struct Case {
    float pixel_size;
    uint32_t expected;
  };
  const Case cases[] = {
      {11.0f, 44}, {11.1f, 44}, {11.2f, 45},   {11.125f, 45},        {11.12f, 44}, {0.1f, 0},
      {0.125f, 1}, {0.0f, 0},   {-3.0f, 0},    {NaN, 0},             {1e10f, std::numeric_limits<uint32_t>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixel_size);
    EXPECT_EQ(quantise_size(c.pixel_size), c.expected);
  }
}

TEST(TextGlyph, SizesShareEntriesPerQuarterPixelAndFace) {
  Text text;
  const Face other(JOST_MEDIUM, 1);
  // Entries are compared by address, so equality means one bitmap serves both sizes. 11.0 and 11.1
  // both count 44 quarter pixels, while 11.2 counts 45.
  const Glyph& at_11 = text.glyph(*jost(), 'A', 11.0f);
  EXPECT_EQ(&text.glyph(*jost(), 'A', 11.1f), &at_11);
  EXPECT_NE(&text.glyph(*jost(), 'A', 11.2f), &at_11);
  EXPECT_NE(&text.glyph(other, 'A', 11.0f), &at_11);
  EXPECT_NE(&text.glyph(*jost(), 'B', 11.0f), &at_11);
  // The shared entry is the glyph at the quantised size, whichever size asked first.
  Text fresh;
  // 7.59 is 690 units at 11 pixels; rasterizing at the requested 11.1 would give 7.659.
  EXPECT_FLOAT_EQ(fresh.glyph(*jost(), 'A', 11.1f).advance, 7.59f);
}

TEST(TextGlyph, CharacterTheFontLacksUsesGlyphZero) {
  // This font's glyph 0 is a blank 500 units wide.
  Text text;
  const Glyph& missing = text.glyph(*jost(), U'\u4E2D', 20.0f);
  EXPECT_EQ(missing.index, 0u);
  EXPECT_FLOAT_EQ(missing.advance, 10.0f);
  EXPECT_EQ(text.glyph(*jost(), U'\u263A', 20.0f).index, 0u);
  EXPECT_FLOAT_EQ(text.width(*jost(), "A\u4E2DA", 20.0f, 1.0f), 2 * text.glyph(*jost(), 'A', 20.0f).advance + 10.0f);
  // An ill-formed byte is read as U+FFFD, which this font lacks too.
  EXPECT_FLOAT_EQ(text.width(*jost(), "\xFF", 20.0f, 1.0f), 10.0f);
}

TEST(TextWidth, SumsAdvancesAndKerningOverTheScale) {
  Text text;
  EXPECT_EQ(text.width(*jost(), "", 11.0f, 2.0f), 0.0f);
  struct Case {
    const char* pair;
    float size;
    float scale;
    float kerning_units;
  };
  const Case cases[] = {
      {"AV", 11.0f, 2.0f, -100}, {"To", 11.0f, 1.5f, -100}, {"Te", 13.0f, 1.25f, -100},
      {"AA", 11.0f, 1.0f, 30},   {"HH", 11.0f, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pair);
    // Each product here (22, 16.5, 16.25 and 11) is a whole number of quarter pixels, so
    // quantising leaves it unchanged and kerning and advances refer to the same size. For "AV" at
    // 22 pixels the kerning is -2.2 pixels, or -1.1 logical units after division by the scale.
    const float px = c.size * c.scale;
    const float advances = text.glyph(*jost(), static_cast<char32_t>(c.pair[0]), px).advance +
                           text.glyph(*jost(), static_cast<char32_t>(c.pair[1]), px).advance;
    const float expected = (advances + c.kerning_units * px / 1000.0f) / c.scale;
    EXPECT_FLOAT_EQ(text.width(*jost(), c.pair, c.size, c.scale), expected);
  }
}

// The result depends on the start, the text and the scale, not on the translation or on what lands
// in the image: the third row starts 7 pixels left of it. All rows draw into one image because its
// pixels are never looked at.
TEST(TextDraw, ReturnsWhereThePenEndedInLogicalUnits) {
  Text text;
  Image image(200, 60);
  struct Case {
    const char* text;
    float size;
    Transform transform;
    float x;
  };
  const Case cases[] = {
      {"AVATAR To", 11.0f, Transform::scale_then_translate(1.0f, 0.0f, 0.0f), 3.0f},
      {"AVATAR To", 11.0f, Transform::scale_then_translate(2.0f, 5.5f, 1.0f), 3.25f},
      {"Bit Depth 4.0 bits", 13.0f, Transform::scale_then_translate(1.5f, -7.0f, 0.0f), 0.0f},
      {"", 11.0f, Transform::scale_then_translate(1.5f, 4.0f, 0.0f), 12.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const float end = text.draw(image.pixels(), c.text, style(c.size), c.transform, c.x, 20.0f);
    // The tolerance leaves room for rounding on the way to device pixels and back.
    EXPECT_NEAR(end, c.x + text.width(*jost(), c.text, c.size, c.transform.sx), 1e-3f);
  }
}

TEST(TextDraw, PlacesTheBitmapAtTheRoundedPenAndBaseline) {
  Text text;
  struct Case {
    float x, y;
    Transform transform;
  };
  const Case cases[] = {
      {10.0f, 30.0f, Transform::scale_then_translate(1.0f, 0.0f, 0.0f)},
      {10.4f, 30.6f, Transform::scale_then_translate(1.0f, 0.0f, 0.0f)},
      {5.3f, 14.0f, Transform::scale_then_translate(2.0f, 0.3f, 1.2f)},
      {7.0f, 21.0f, Transform::scale_then_translate(1.5f, -2.0f, -3.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " at " << c.transform.sx);
    Image image(100, 80);
    text.draw(image.pixels(), "H", style(20.0f), c.transform, c.x, c.y);
    const Glyph& h = text.glyph(*jost(), 'H', 20.0f * c.transform.sx);
    const int64_t left = std::lround(c.x * c.transform.sx + c.transform.tx) + h.xmin;
    const int64_t top = std::lround(c.y * c.transform.sx + c.transform.ty) - h.ymin - static_cast<int64_t>(h.height);
    Image expected(100, 80);
    for (uint32_t row = 0; row < h.height; ++row) {
      for (uint32_t column = 0; column < h.width; ++column) {
        // White ink at coverage c is the premultiplied word c, c, c, c.
        expected.pixels().at(static_cast<uint32_t>(left + column), static_cast<uint32_t>(top + row)) =
            h.coverage[row * h.width + column] * 0x01010101u;
      }
    }
    EXPECT_TRUE(same(image, expected));
  }
}

TEST(TextDraw, ClipCutsAtTheNearestPixelOfEachTransformedEdge) {
  // Scale 1.5 and translation (0.3, 2): each clip edge lands between pixels.
  const Transform transform = Transform::scale_then_translate(1.5f, 0.3f, 2.0f);
  Text text;
  Image whole(120, 70);
  text.draw(whole.pixels(), "HOH", style(30.0f), transform, 2.0f, 30.0f);
  struct Case {
    const char* what;
    Rect clip;
    PixelRect expected;
  };
  const Case cases[] = {
      {"right edge at 20.4 px, inside the first H", {0, 0, 13.4f, 100}, {0, 2, 20, 68}},
      {"right edge at 20.7 px", {0, 0, 13.6f, 100}, {0, 2, 21, 68}},
      {"left and top at 15.45 and 20.45 px", {10.1f, 12.3f, 200, 200}, {15, 20, 105, 50}},
      {"bottom at 23.15 px", {0, 0, 200, 14.1f}, {0, 2, 120, 21}},
      {"wholly left of the target", {-50, 0, 20, 100}, {0, 2, 0, 68}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image clipped(120, 70);
    text.draw_clipped(clipped.pixels(), "HOH", style(30.0f), transform, 2.0f, 30.0f, c.clip);
    Image expected(120, 70);
    copy_pixels(whole.pixels().sub(c.expected), expected.pixels(), c.expected.x, c.expected.y);
    EXPECT_TRUE(same(clipped, expected));
  }
  // The cut really falls through ink: the unclipped line has ink on both sides of column 20.
  bool left_ink = false, right_ink = false;
  for (uint32_t y = 0; y < 70; ++y) {
    left_ink |= whole.at(19, y) != 0;
    right_ink |= whole.at(20, y) != 0;
  }
  EXPECT_TRUE(left_ink && right_ink);
}

TEST(TextDraw, LineOutsideTheClipVerticallyIsOnlyMeasured) {
  Text text;
  // Baseline at row 30 and size 11: the line can reach rows 19 to 41.
  struct Case {
    const char* what;
    Rect clip;
    bool draws;
  };
  // The first two clips stop exactly where the line's reach ends, at rows 41 and 19. The returned
  // pen position must be the full width in every row, drawn or not.
  const Case cases[] = {
      {"clip wholly below", {0, 41, 200, 30}, false},
      {"clip wholly above", {0, 0, 200, 19}, false},
      {"clip around the baseline", {0, 25, 200, 10}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image image(200, 80);
    const float end = text.draw_clipped(image.pixels(), "AVATAR To", style(11.0f), Transform{}, 4.0f, 30.0f, c.clip);
    EXPECT_EQ(any_ink(image), c.draws);
    EXPECT_NEAR(end, 4.0f + text.width(*jost(), "AVATAR To", 11.0f, 1.0f), 1e-4f);
  }
}

TEST(TextDraw, TargetEdgesCutLikeACropOfALargerTarget) {
  Text text;
  Image large(200, 80);
  text.draw(large.pixels(), "AVATAR gjq", style(24.0f), Transform{}, 10.4f, 40.0f);
  // A small target seeing the large one from (60, 25): glyphs overhang all four edges.
  const PixelRect window{60, 25, 60, 20};
  ASSERT_TRUE(ink_straddles_every_edge(large, window));
  Image small(window.w, window.h);
  text.draw(small.pixels(), "AVATAR gjq", style(24.0f), Transform::scale_then_translate(1.0f, -60.0f, -25.0f), 10.4f,
            40.0f);
  Image expected(window.w, window.h);
  copy_pixels(large.pixels().sub(window), expected.pixels(), 0, 0);
  EXPECT_TRUE(same(small, expected));
}

TEST(TextDraw, HalfAlphaOverOpaqueWhiteStaysOpaque) {
  Text text;
  Image image(60, 60);
  std::ranges::fill(image.words(), 0xFFFFFFFFu);
  text.draw(image.pixels(), "I", style(40.0f, {1.0f, 0.0f, 0.0f, 0.5f}), Transform{}, 10.0f, 50.0f);
  const Glyph& i = text.glyph(*jost(), 'I', 40.0f);
  const uint32_t left = 10 + static_cast<uint32_t>(i.xmin);
  const uint32_t top = 50 - static_cast<uint32_t>(i.ymin) - i.height;
  size_t full = 0;
  for (uint32_t row = 0; row < i.height; ++row) {
    for (uint32_t column = 0; column < i.width; ++column) {
      if (i.coverage[row * i.width + column] != 255) continue;
      ++full;
      // Half-strength red plus half the white.
      EXPECT_EQ(image.at(left + column, top + row), 0xFFFF7F7Fu);
    }
  }
  // Without enough fully covered pixels the loop above would pass while checking next to nothing.
  EXPECT_GT(full, 20u);
  // This takes in the partly covered edge pixels that the loop skips.
  EXPECT_TRUE(std::ranges::all_of(image.words(), [](uint32_t word) { return core::alpha_of(word) == 255; }));
}

TEST(TextDrawDeathTest, StyleWithoutAFaceNamesTheFix) {
  Text text;
  Image image(10, 10);
  EXPECT_DEATH(text.draw(image.pixels(), "A", TextStyle{nullptr, WHITE, 11.0f}, Transform{}, 0, 0),
               "TextStyle has no face");
}

}  // namespace
}  // namespace orvane::text
