#include "core/widgets/sprite_switch.h"

#include <gtest/gtest.h>

#include "support/test_skin.h"
#include "support/widget_render.h"

namespace orvane::core {
namespace {

constexpr Rgba8 LAYER_COLOURS[] = {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}};
constexpr Rect SWITCH{30, 10, 46, 46};

TEST(SpriteSwitch, ShowsThePositionOfTheValue) {
  TestSkin two("toggle2", {46, 46}, {solid(LAYER_COLOURS[0]), solid(LAYER_COLOURS[1])});
  TestSkin three("toggle3", {46, 46}, {solid(LAYER_COLOURS[0]), solid(LAYER_COLOURS[1]), solid(LAYER_COLOURS[2])});
  SkinCache cache;
  SpriteSwitch two_way(cache.get(two.skin));
  SpriteSwitch three_way(cache.get(three.skin));
  struct Case {
    const char* what;
    SpriteSwitch& widget;
    float value;
    int layer;
  };
  const Case cases[] = {
      {"two positions, off", two_way, 0.0f, 0},
      {"two positions, just below the middle", two_way, 0.49f, 0},
      {"two positions, the middle is on", two_way, 0.5f, 1},
      {"two positions, beyond the range", two_way, 3.0f, 1},
      {"three positions, down", three_way, 0.0f, 0},
      {"three positions, 0.98 rounds to the centre", three_way, 0.49f, 1},
      {"three positions, centre", three_way, 0.5f, 1},
      {"three positions, 0.5 rounds away from zero", three_way, 0.25f, 1},
      {"three positions, 1.48 stays in the centre", three_way, 0.74f, 1},
      {"three positions, 1.5 rounds up", three_way, 0.75f, 2},
      {"three positions, below the range", three_way, -1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rendered out = render(c.widget, SWITCH, 1.25f, {.value = c.value, .steps = 3});
    EXPECT_PRED3(near, out.at({SWITCH.x + 23, SWITCH.y + 23}), word_of(LAYER_COLOURS[c.layer]), 1);
    EXPECT_EQ(out.at({SWITCH.x - 1, SWITCH.y + 23}), 0u) << "drawn at its own size";
  }
}

}  // namespace
}  // namespace orvane::core
