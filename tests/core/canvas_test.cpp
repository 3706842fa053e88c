// The Cairo canvas: the path and stroke calls widgets share.

#include "core/canvas.h"

#include <gtest/gtest.h>

#include "support/widget_render.h"

namespace orvane::core {
namespace canvas_test {

constexpr Rgba INK = Rgba::of(20, 30, 40);

TEST(Canvas, RectangleFillsExactlyItsPixels) {
  Image image(20, 20);
  {
    Canvas canvas(image.pixels(), Transform::scale_then_translate(2.0f, 0.0f, 0.0f));
    canvas.rect({2, 3, 4, 5});
    canvas.fill(INK);
  }
  for (uint32_t y = 0; y < 20; ++y) {
    for (uint32_t x = 0; x < 20; ++x) {
      const bool inside = x >= 4 && x < 12 && y >= 6 && y < 16;
      ASSERT_EQ(image.at(x, y), inside ? word_of(INK) : 0u) << x << ", " << y;
    }
  }
}

// A sharp V: its miter runs far past the apex, a round join stops half a width from it.
TEST(Canvas, RoundJoinsStopWhereMitersRunOn) {
  const Point v[] = {{10, 40}, {20, 10}, {30, 40}};
  struct Row {
    const char* name;
    Join join;
    bool tip_inked;
  } rows[] = {{"miter", Join::Miter, true}, {"round", Join::Round, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Image image(40, 50);
    {
      Canvas canvas(image.pixels(), {});
      canvas.polyline(v);
      canvas.stroke(INK, 6.0f, Cap::Butt, row.join);
    }
    // The miter reaches about 9.5 above the apex; the round join 3.
    EXPECT_EQ(image.at(20, 4) != 0, row.tip_inked);
    EXPECT_EQ(image.at(20, 8), word_of(INK)) << "both cover the apex";
  }
}

}  // namespace canvas_test
}  // namespace orvane::core
