#include "core/widgets/push.h"

#include <gtest/gtest.h>

#include "support/widget_render.h"

namespace orvane::core {
namespace {

constexpr Rect PUSH_RECT{40, 12, 80, 24};
constexpr float SCALES[] = {1.0f, 2.0f};

TEST(Push, DrawsNothingUnlessHoveredOrPressed) {
  Push push;
  for (float scale : SCALES) {
    SCOPED_TRACE(scale);
    const Rendered r = render(push, PUSH_RECT, scale, {.value = 1.0f, .focused = true, .selected = true});
    for (uint32_t word : r.image.words()) ASSERT_EQ(word, 0u);
  }
}

TEST(Push, VeilsTheControlWhileHoveredAndMoreWhilePressed) {
  struct Case {
    const char* what;
    ControlState state;
    Rgba expected;
  };
  const Case cases[] = {
      {"hovered", {.hovered = true}, Push::COLOURS.hover},
      {"pressed", {.pressed = true}, Push::COLOURS.pressed},
      {"pressed wins over hovered", {.hovered = true, .pressed = true}, Push::COLOURS.pressed},
  };
  Push push;
  for (float scale : SCALES) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ": " << c.what);
      const Rendered r = render(push, PUSH_RECT, scale, c.state);
      EXPECT_TRUE(near(r.at(r.centre()), word_of(c.expected)));
      EXPECT_TRUE(near(r.at({PUSH_RECT.x + 6, PUSH_RECT.y + 1}), word_of(c.expected)));
      // The corner rounds by a fifth of the height: its very corner stays clear.
      EXPECT_EQ(r.at({PUSH_RECT.x, PUSH_RECT.y}), 0u);
    }
  }
}

}  // namespace
}  // namespace orvane::core
