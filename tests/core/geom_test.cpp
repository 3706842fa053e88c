#include "core/geom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace orvane::core {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr int32_t I32_MAX = std::numeric_limits<int32_t>::max();
constexpr int32_t I32_MIN = std::numeric_limits<int32_t>::min();

// Leaving out the right and bottom edges means two adjoining rectangles never both claim a point
// on their shared edge. NaN fails because every ordered comparison with it is false.
TEST(RectContains, IncludesLeftAndTopEdgesButNotRightAndBottom) {
  constexpr Rect r{10, 20, 30, 40};
  struct Case {
    float x, y;
    bool inside;
  };
  const Case cases[] = {
      {10, 20, true},          {39.999f, 59.999f, true}, {40, 30, false}, {20, 60, false},
      {9.999f, 30, false},     {20, 19.999f, false},     {NaN, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    EXPECT_EQ(r.contains(c.x, c.y), c.inside);
  }
}

TEST(RectToPhysical, ConvertsAtFractionalAndExtremeScales) {
  struct Case {
    const char* what;
    Rect rect;
    float scale;
    PixelRect expected;
  };
  // Left and top round down, right and bottom round up, and the size is their difference, never
  // below 0. The unit square at 1.5 spans 1.5 to 3, giving 1 to 3 and width 2. The negative width
  // spans 15 to 7.5, so its width becomes 0.
  const Case cases[] = {
      {"unit square at 1.5", {1, 1, 1, 1}, 1.5f, {1, 1, 2, 2}},
      {"empty rect off the grid", {0.5f, 0, 0, 0}, 1.5f, {0, 0, 1, 0}},
      {"negative width", {10, 10, -5, 4}, 1.5f, {15, 15, 0, 6}},
      {"negative origin", {-1.2f, -0.1f, 2, 1}, 1.5f, {-2, -1, 4, 3}},
      {"knob at 1.5", {218, 60, 64, 64}, 1.5f, {327, 90, 96, 96}},
      {"unit square at 1.25", {1, 1, 1, 1}, 1.25f, {1, 1, 2, 2}},
      {"NaN origin", {NaN, 0, 1, 1}, 1.0f, {0, 0, 0, 1}},
      {"NaN scale", {1, 2, 3, 4}, NaN, {0, 0, 0, 0}},
      {"far outside both ways", {3e9f, -3e9f, 1, 1}, 1.0f, {I32_MAX, I32_MIN, 0, 0}},
      {"spans the whole i32 range", {-3e9f, 0, 6e9f, 1}, 1.0f,
       {I32_MIN, 0, std::numeric_limits<uint32_t>::max(), 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.rect.to_physical(c.scale), c.expected);
  }
}

TEST(RectToPhysical, AlwaysCoversTheScaledRectWithLessThanOnePixelSpare) {
  const float scales[] = {0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f};
  for (float scale : scales) {
    for (int i = 0; i < 200; ++i) {
      // The remainders make the widths include 0 and vary the heights separately, and the offset
      // of -100 gives negative origins, where rounding down and truncating differ.
      const Rect r{i * 3.7f - 100.0f, i * 1.3f, (i % 17) * 2.9f, (i % 5) * 7.1f + 0.3f};
      SCOPED_TRACE(testing::Message() << "scale " << scale << " rect " << r.x << "," << r.y
                                      << "," << r.w << "," << r.h);
      const PixelRect p = r.to_physical(scale);
      const float left = r.x * scale, right = (r.x + r.w) * scale;
      const float top = r.y * scale, bottom = (r.y + r.h) * scale;
      EXPECT_LE(p.x, left);
      EXPECT_GT(p.x, left - 1);
      // Added as double because a signed position plus an unsigned width would be computed
      // unsigned and wrap for negative positions.
      EXPECT_GE(double(p.x) + p.w, right);
      EXPECT_LT(double(p.x) + p.w, right + 1);
      EXPECT_LE(p.y, top);
      EXPECT_GE(double(p.y) + p.h, bottom);
    }
  }
}

TEST(SaturateI32, ClampsNaNAndOutOfRangeValues) {
  struct Case {
    float value;
    int32_t expected;
  };
  // Fractions are cut toward zero, so -7.9 gives -7. NaN and out-of-range values need explicit
  // results because a plain cast of them is undefined behaviour.
  const Case cases[] = {
      {0.0f, 0},
      {-7.9f, -7},
      {NaN, 0},
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      {2147483648.0f, I32_MAX},
      {std::numeric_limits<float>::infinity(), I32_MAX},
      {-2147483648.0f, I32_MIN},
      {-1e20f, I32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(saturate_i32(c.value), c.expected);
  }
}

TEST(RoundI32, RoundsHalvesAwayFromZeroThenSaturates) {
  struct Case {
    float value;
    int32_t expected;
  };
  const Case cases[] = {
      {0.5f, 1},
      {-0.5f, -1},
      {1.49f, 1},
      {-7.9f, -8},
      {NaN, 0},
      {2147483520.0f, 2147483520},
      {2147483600.0f, I32_MAX},
      {-1e20f, I32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(round_i32(c.value), c.expected);
  }
}

}  // namespace
}  // namespace orvane::core
