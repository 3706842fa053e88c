#include "text/face.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

#include "text/font_data.h"

namespace orvane::text {
namespace face_test {

const Face& jost() {
  static const Face face(JOST_MEDIUM, 0);
  return face;
}

uint32_t index_of(char32_t character) { return jost().glyph_index(character); }

TEST(Face, KernsThePairsTheFontKerns) {
  // At 1000 pixels a pixel is one font unit, so the rows are the font's own numbers.
  struct Case {
    const char* pair;
    float expected;
  };
  const Case cases[] = {
      {"AV", -100}, {"VA", -100}, {"To", -100}, {"Te", -100}, {"AT", -70}, {"AA", 30}, {"HH", 0}, {"oo", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pair);
    const float kerning = jost().kerning(index_of(static_cast<char32_t>(c.pair[0])),
                                         index_of(static_cast<char32_t>(c.pair[1])), 1000.0f);
    EXPECT_FLOAT_EQ(kerning, c.expected);
  }
  // Kerning keeps its fraction: -100 units at 11 pixels is -100 * 11 / 1000 = -1.1.
  EXPECT_FLOAT_EQ(jost().kerning(index_of('A'), index_of('V'), 11.0f), -1.1f);
}

TEST(Face, LineMetricsScaleTheHorizontalHeader) {
  struct Case {
    float size;
    LineMetrics expected;
  };
  // These rows amount to an ascent of 1070 units and a descent of -375, negative because it is
  // measured upwards from the baseline.
  const Case cases[] = {{10.0f, {10.7f, -3.75f}}, {11.0f, {11.77f, -4.125f}}, {0.0f, {0.0f, 0.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const LineMetrics metrics = jost().line_metrics(c.size);
    EXPECT_FLOAT_EQ(metrics.ascent, c.expected.ascent);
    EXPECT_FLOAT_EQ(metrics.descent, c.expected.descent);
  }
}

TEST(Face, CharactersTheFontLacksMapToGlyphZero) {
  EXPECT_NE(index_of('A'), 0u);
  EXPECT_NE(index_of(U'\u2014'), 0u);
  EXPECT_EQ(index_of(U'\u4E2D'), 0u);
  EXPECT_EQ(index_of(U'\U0010FFFF'), 0u);
}

TEST(Face, AdvancesAreExactlyProportionalToTheSize) {
  // 'A' is 690 units wide at 1000 units per em.
  const Glyph at_11 = jost().rasterize(index_of('A'), 11.0f);
  const Glyph at_22_25 = jost().rasterize(index_of('A'), 22.25f);
  EXPECT_FLOAT_EQ(at_11.advance, 7.59f);
  EXPECT_FLOAT_EQ(at_22_25.advance, 15.3525f);
}

TEST(Face, CoverageRunsTopToBottomAroundTheBaseline) {
  // 'T' has its bar at the top; 'x' sits on the baseline, 'p' hangs below it.
  const Glyph t = jost().rasterize(index_of('T'), 40.0f);
  // Rows 1 and height - 2, compared below, exist and lie well apart only in a bitmap this tall.
  ASSERT_GT(t.height, 10u);
  ASSERT_EQ(t.coverage.size(), size_t{t.width} * t.height);
  const auto row_ink = [&](uint32_t row) {
    return std::accumulate(t.coverage.begin() + row * t.width, t.coverage.begin() + (row + 1) * t.width, 0);
  };
  EXPECT_GT(row_ink(1), 2 * row_ink(t.height - 2));

  // `ymin` is the height of the bitmap's bottom edge above the baseline, so a descender makes it
  // negative, and `ymin` plus height gives the top edge.
  EXPECT_EQ(jost().rasterize(index_of('x'), 40.0f).ymin, 0);
  EXPECT_LT(jost().rasterize(index_of('p'), 40.0f).ymin, -5);
  EXPECT_GT(t.ymin + static_cast<int32_t>(t.height), 20);
}

TEST(Face, SizeThatRoundsToNothingHasNoPixelsAndNoAdvance) {
  const Glyph glyph = jost().rasterize(index_of('A'), 0.0f);
  // The index survives even though there is nothing to draw.
  EXPECT_EQ(glyph.index, index_of('A'));
  EXPECT_EQ(glyph.width, 0u);
  EXPECT_EQ(glyph.height, 0u);
  EXPECT_TRUE(glyph.coverage.empty());
  EXPECT_EQ(glyph.advance, 0.0f);
}

TEST(FaceDeathTest, FontThatWillNotParseStopsNamingTheFace) {
  // Long enough that FreeType reads it through and names what it is not.
  static const std::array<uint8_t, 4096> NOT_A_FONT{};
  // The constructor ends the process, so it runs in a child; the 7 in the message is the second
  // constructor argument.
  EXPECT_DEATH(Face(NOT_A_FONT, 7), "embedded font 7 won't parse: unknown file format");
}

}  // namespace face_test
}  // namespace orvane::text
