#include "core/widgets/lamp.h"

#include <gtest/gtest.h>

#include "support/widget_render.h"

namespace orvane::core {
namespace {

// Inset 3.6 on every side.
constexpr Rect LAMP_RECT{297, 77, 30, 30};
constexpr float SCALES[] = {1.0f, 2.0f};

TEST(Lamp, IsOnFromOneHalfElseOffAndLighterWhenHot) {
  struct Case {
    const char* what;
    ControlState state;
    Rgba expected;
  };
  const Case cases[] = {
      {"on", {.value = 1.0f}, Lamp::COLOURS.on},
      {"on at one half", {.value = 0.5f}, Lamp::COLOURS.on},
      {"off just below one half", {.value = 0.49f}, Lamp::COLOURS.off},
      {"off, hovered", {.value = 0.0f, .hovered = true}, Lamp::COLOURS.off_hot},
      {"off, pressed", {.value = 0.0f, .pressed = true}, Lamp::COLOURS.off_hot},
      {"on wins over hot", {.value = 1.0f, .hovered = true, .pressed = true}, Lamp::COLOURS.on},
  };
  Lamp lamp;
  for (float scale : SCALES) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ": " << c.what);
      const Rendered r = render(lamp, LAMP_RECT, scale, c.state);
      EXPECT_TRUE(near(r.at(r.centre()), word_of(c.expected)));
      // Just inside the inset edge; the rim of the control outside it stays clear.
      EXPECT_TRUE(near(r.at({LAMP_RECT.x + 4.5f, LAMP_RECT.y + 15}), word_of(c.expected)));
      EXPECT_EQ(r.at({LAMP_RECT.x + 2.5f, LAMP_RECT.y + 15}), 0u);
      EXPECT_EQ(r.at({LAMP_RECT.x + 27.5f, LAMP_RECT.y + 15}), 0u);
    }
  }
}

}  // namespace
}  // namespace orvane::core
