#include "core/damage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace orvane::core {
namespace damage_test {

constexpr PixelSize FRAME{100, 50};
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

std::vector<PixelRect> rects_of(const DamageList& list) { return {list.rects().begin(), list.rects().end()}; }

TEST(DamageListAdd, ClipsToTheFrameAndDropsWhatLiesOffIt) {
  struct Case {
    const char* what;
    PixelRect rect;
    std::vector<PixelRect> expected;
  };
  // Right and bottom edges are exclusive: x -5 with width 5 ends at 0 and covers no pixel of the
  // frame. INT32_MAX plus UINT32_MAX is 6442450942, so an edge summed in 32 bits would wrap.
  const Case cases[] = {
      {"over the top-left corner", {-10, -10, 20, 20}, {{0, 0, 10, 10}}},
      {"just right of the frame", {100, 0, 5, 5}, {}},
      {"just below the frame", {0, 50, 5, 5}, {}},
      {"ends on the left edge", {-5, 0, 5, 5}, {}},
      {"over the bottom-right corner", {90, 40, 20, 20}, {{90, 40, 10, 10}}},
      {"no width", {10, 10, 0, 5}, {}},
      {"no height", {10, 10, 5, 0}, {}},
      {"as large as a rect gets", {INT32_MIN, INT32_MIN, UINT32_MAX, UINT32_MAX}, {{0, 0, 100, 50}}},
      {"far right, width past i32", {INT32_MAX, 0, UINT32_MAX, 1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DamageList list;
    list.add(c.rect, FRAME);
    EXPECT_EQ(rects_of(list), c.expected);
  }
}

TEST(DamageListAdd, KeepsNoRectangleInsideAnother) {
  DamageList list;
  list.add({0, 0, 10, 10}, FRAME);
  list.add({0, 0, 10, 10}, FRAME);
  EXPECT_EQ(rects_of(list), (std::vector<PixelRect>{{0, 0, 10, 10}}));
  list.add({0, 0, 50, 50}, FRAME);
  EXPECT_EQ(rects_of(list), (std::vector<PixelRect>{{0, 0, 50, 50}}));
  list.add({5, 5, 2, 2}, FRAME);
  EXPECT_EQ(rects_of(list), (std::vector<PixelRect>{{0, 0, 50, 50}}));
}

TEST(DamageListAdd, RemovesCoveredRectanglesAndKeepsTheOthersInOrder) {
  DamageList list;
  list.add({60, 0, 10, 10}, FRAME);
  list.add({0, 0, 5, 5}, FRAME);
  list.add({80, 0, 10, 10}, FRAME);
  list.add({10, 10, 5, 5}, FRAME);
  // Covers the second and fourth entries. The first and third keep their order, and the new
  // rectangle goes to the end.
  list.add({0, 0, 20, 20}, FRAME);
  EXPECT_EQ(rects_of(list), (std::vector<PixelRect>{{60, 0, 10, 10}, {80, 0, 10, 10}, {0, 0, 20, 20}}));
}

TEST(DamageListAdd, KeepsOverlappingRectanglesThatNeitherContains) {
  DamageList list;
  list.add({0, 0, 10, 10}, FRAME);
  list.add({5, 5, 10, 10}, FRAME);
  EXPECT_EQ(list.rects().size(), 2u);
}

TEST(DamageListAddAll, LeavesOnlyTheWholeFrame) {
  DamageList list;
  list.add({1, 1, 5, 5}, FRAME);
  list.add({20, 20, 5, 5}, FRAME);
  list.add_all(FRAME);
  EXPECT_EQ(rects_of(list), (std::vector<PixelRect>{{0, 0, 100, 50}}));
}

TEST(DamageListMergeUnder, ReplacesRectanglesUnderTheAreaByTheirBoundingBox) {
  DamageList list;
  list.add({15, 15, 5, 5}, FRAME);
  list.add({90, 0, 5, 5}, FRAME);
  list.add({60, 20, 5, 5}, FRAME);
  // The area spans x 10 to 90, so the rectangle starting at x 90 just misses it. The other two
  // together span x 15 to 65 and y 15 to 25, and their box is appended after the survivor.
  EXPECT_TRUE(list.merge_under({10, 10, 80, 30}, FRAME));
  EXPECT_EQ(rects_of(list), (std::vector<PixelRect>{{90, 0, 5, 5}, {15, 15, 50, 10}}));
}

TEST(DamageListMergeUnder, LeavesASingleRectangleAlone) {
  DamageList list;
  list.add({15, 15, 5, 5}, FRAME);
  list.add({90, 0, 5, 5}, FRAME);
  // A merge needs at least two rectangles under the area. Here there is one, and below, with an
  // empty area, none.
  EXPECT_FALSE(list.merge_under({10, 10, 80, 30}, FRAME));
  EXPECT_FALSE(list.merge_under({0, 0, 0, 0}, FRAME));
  EXPECT_EQ(rects_of(list), (std::vector<PixelRect>{{15, 15, 5, 5}, {90, 0, 5, 5}}));
}

TEST(DamageListMergeUnder, TheBoxSwallowsRectanglesOutsideTheAreaThatItCovers) {
  DamageList list;
  list.add({15, 20, 5, 5}, FRAME);
  list.add({30, 20, 5, 3}, FRAME);
  list.add({60, 20, 5, 5}, FRAME);
  // A one-row area through the bottom rows of the outer two only.
  EXPECT_TRUE(list.merge_under({10, 24, 60, 1}, FRAME));
  // The middle rectangle ends at y 23, above the area, yet the box of the outer two contains it.
  // Leaving it in would break the rule that no entry lies inside another.
  EXPECT_EQ(rects_of(list), (std::vector<PixelRect>{{15, 20, 50, 5}}));
}

TEST(DamageListMark, HashesEveryRectangleInOrder) {
  struct Case {
    const char* what;
    PixelSize frame;
    std::vector<PixelRect> rects;
    DamageMark expected;
  };
  // The hash adds x, y, w and h shifted by 0, 16, 32 and 48 bits, after multiplying the previous
  // hash by 31. With two rectangles the x part is 1 * 31 + 5 = 36, or 0x24. In the last case the
  // heights add up to 40000 * 32 = 0x138800, of which 0x8800 stays within 64 bits.
  const Case cases[] = {
      {"empty", FRAME, {}, {0, 0}},
      {"one", FRAME, {{1, 2, 3, 4}}, {1, 0x0004000300020001}},
      {"two: the first times 31 plus the second", FRAME, {{1, 2, 3, 4}, {5, 6, 7, 8}}, {2, 0x0084006400440024}},
      {"a height past 16 bits shifts out", {1, 65536}, {{0, 0, 1, 65536}}, {1, 0x0000000100000000}},
      {"the product wraps", {2, 40000}, {{0, 0, 1, 40000}, {1, 0, 1, 40000}}, {2, 0x8800002000000001}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DamageList list;
    for (const PixelRect& r : c.rects) list.add(r, c.frame);
    // Confirms that add neither clipped nor dropped anything, so the hash belongs to the
    // rectangles in the table.
    ASSERT_EQ(rects_of(list), c.rects);
    EXPECT_EQ(list.mark(), c.expected);
  }
}

TEST(DamageListTake, HandsOverTheRectanglesAndStartsEmpty) {
  DamageList list;
  list.add({1, 2, 3, 4}, FRAME);
  // Stale entries, more than the list holds, show that take replaces the contents instead of
  // appending.
  std::vector<PixelRect> drawn{{9, 9, 9, 9}, {8, 8, 8, 8}};
  list.take(drawn);
  EXPECT_EQ(drawn, (std::vector<PixelRect>{{1, 2, 3, 4}}));
  EXPECT_TRUE(list.empty());
  list.add({5, 5, 5, 5}, FRAME);
  EXPECT_EQ(rects_of(list), (std::vector<PixelRect>{{5, 5, 5, 5}}));
}

TEST(PixelRectMath, AnswersForTouchingOverlappingAndNestedRectangles) {
  struct Case {
    const char* what;
    PixelRect a, b;
    bool overlap, a_contains_b;
    PixelRect common, box;
  };
  // Where nothing is shared, the common part must equal a value-initialised rectangle, wherever
  // the inputs lie. An empty rectangle inside another is contained but does not overlap.
  const Case cases[] = {
      {"apart", {0, 0, 5, 5}, {10, 10, 5, 5}, false, false, {}, {0, 0, 15, 15}},
      {"sharing an edge", {0, 0, 5, 5}, {5, 0, 5, 5}, false, false, {}, {0, 0, 10, 5}},
      {"sharing a corner pixel", {0, 0, 5, 5}, {4, 4, 5, 5}, true, false, {4, 4, 1, 1}, {0, 0, 9, 9}},
      {"nested", {0, 0, 10, 10}, {2, 3, 4, 5}, true, true, {2, 3, 4, 5}, {0, 0, 10, 10}},
      {"equal", {3, 3, 4, 4}, {3, 3, 4, 4}, true, true, {3, 3, 4, 4}, {3, 3, 4, 4}},
      {"negative origins", {-5, -5, 10, 10}, {-1, -2, 2, 2}, true, true, {-1, -2, 2, 2}, {-5, -5, 10, 10}},
      {"empty inside", {0, 0, 10, 10}, {5, 5, 0, 0}, false, true, {}, {0, 0, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(overlaps(c.a, c.b), c.overlap);
    EXPECT_EQ(overlaps(c.b, c.a), c.overlap);
    EXPECT_EQ(contains(c.a, c.b), c.a_contains_b);
    EXPECT_EQ(intersection(c.a, c.b), c.common);
    EXPECT_EQ(bounding_box(c.a, c.b), c.box);
    EXPECT_TRUE(contains(c.box, c.a) && contains(c.box, c.b));
  }
}

TEST(PixelRectMath, InflatesAndShrinksOnEverySide) {
  EXPECT_EQ(inflated({10, 10, 5, 5}, 1), (PixelRect{9, 9, 7, 7}));
  EXPECT_EQ(inflated({10, 10, 5, 5}, -1), (PixelRect{11, 11, 3, 3}));
  EXPECT_EQ(inflated({10, 10, 2, 2}, -1), (PixelRect{11, 11, 0, 0}));
  // Shrinking takes two from a width of one; the unsigned result must stop at 0 instead of
  // wrapping.
  EXPECT_EQ(inflated({10, 10, 1, 1}, -1).w, 0u);
}

TEST(FrameSizeFor, RoundsHalvesAwayFromZeroAndKeepsAtLeastOnePixel) {
  struct Case {
    const char* what;
    Size logical;
    float scale;
    PixelSize expected;
  };
  // 1290 * 1.25 is 1612.5 and 150 * 1.25 is 187.5, hence 1613 and 188. At 0.001 the width still
  // rounds to 1; only the height, 0.15, needs the minimum. NaN and products beyond uint32_t must
  // be settled before the conversion, which is undefined for them.
  const Case cases[] = {
      {"the product at 1", {1290, 150}, 1.0f, {1290, 150}},
      {"the product at 1.25: both halves go up", {1290, 150}, 1.25f, {1613, 188}},
      {"the product at 1.5", {1290, 150}, 1.5f, {1935, 225}},
      {"rounds to nothing", {1290, 150}, 0.001f, {1, 1}},
      {"zero scale", {1290, 150}, 0.0f, {1, 1}},
      {"negative scale", {1290, 150}, -2.0f, {1, 1}},
      {"NaN scale", {1290, 150}, NaN, {1, 1}},
      {"saturates", {1290, 150}, 1e30f, {UINT32_MAX, UINT32_MAX}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(frame_size_for(c.logical, c.scale), c.expected);
  }
}

}  // namespace damage_test
}  // namespace orvane::core
