#include "core/widgets/bat.h"

#include <gtest/gtest.h>

#include "support/widget_render.h"

namespace orvane::core {
namespace {

// r = 23: base radius 10.35, lever 5.06 wide reaching 19.55 from the centre, dot radius 4.05.
constexpr Rect BAT_RECT{349, 69, 46, 46};
constexpr float SCALES[] = {1.0f, 2.0f};

TEST(Bat, ShowsLeverUpDownOrTheMiddleDot) {
  struct Case {
    const char* what;
    ControlState state;
    // Expected at the centre, 15 units above it and 15 below it ('-' nothing drawn),
    // and 7 above it, inside the base ('B' base, 'L' lever).
    char centre, above, below, inside;
  };
  const Case cases[] = {
      {"three positions, middle", {.value = 0.5f, .steps = 3}, 'L', '-', '-', 'B'},
      {"three positions, just below up", {.value = 0.74f, .steps = 3}, 'L', '-', '-', 'B'},
      {"three positions, up", {.value = 0.75f, .steps = 3}, 'L', 'L', '-', 'L'},
      {"three positions, just above down", {.value = 0.26f, .steps = 3}, 'L', '-', '-', 'B'},
      {"three positions, down", {.value = 0.25f, .steps = 3}, 'L', '-', 'L', 'B'},
      {"two positions at one half is up", {.value = 0.5f, .steps = 2}, 'L', 'L', '-', 'L'},
      {"two positions, down", {.value = 0.49f, .steps = 2}, 'L', '-', 'L', 'B'},
      {"continuous middle is up", {.value = 0.5f, .steps = 0}, 'L', 'L', '-', 'L'},
  };
  Bat bat;
  for (float scale : SCALES) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ": " << c.what);
      const Rendered r = render(bat, BAT_RECT, scale, c.state);
      const Point centre = r.centre();
      const auto expected = [](char what) {
        return what == 'L' ? word_of(Bat::COLOURS.lever) : what == 'B' ? word_of(Bat::COLOURS.base) : 0u;
      };
      EXPECT_TRUE(near(r.at(centre), expected(c.centre)));
      EXPECT_TRUE(near(r.at({centre.x, centre.y - 15}), expected(c.above)));
      EXPECT_TRUE(near(r.at({centre.x, centre.y + 15}), expected(c.below)));
      EXPECT_TRUE(near(r.at({centre.x, centre.y - 7}), expected(c.inside)));
    }
  }
}

TEST(Bat, LeverTurnsOrangeWhilePressed) {
  Bat bat;
  const uint32_t pressed = word_of(Bat::COLOURS.lever_pressed);
  for (float scale : SCALES) {
    SCOPED_TRACE(scale);
    const Rendered dot = render(bat, BAT_RECT, scale, {.value = 0.5f, .steps = 3, .pressed = true});
    EXPECT_TRUE(near(dot.at(dot.centre()), pressed));
    const Rendered up = render(bat, BAT_RECT, scale, {.value = 1.0f, .steps = 2, .pressed = true});
    EXPECT_TRUE(near(up.at({up.centre().x, up.centre().y - 15}), pressed));
  }
}

}  // namespace
}  // namespace orvane::core
