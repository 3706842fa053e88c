#include "core/widgets/tab.h"

#include <gtest/gtest.h>

#include "support/widget_render.h"

namespace orvane::core {
namespace {

// e = 7.2: the lamp is the square from x 97.04 to 104.24 around y = 32.
constexpr Rect TAB_RECT{10, 20, 100, 24};
constexpr Point LAMP_CENTRE{100.64f, 32};
constexpr float SCALES[] = {1.0f, 2.0f};

TEST(Tab, BackgroundShowsSelectionAndTheLampShowsTheValue) {
  struct Case {
    const char* what;
    ControlState state;
    Rgba background, lamp;
  };
  const Case cases[] = {
      {"plain", {}, Tab::COLOURS.background, Tab::COLOURS.lamp_off},
      {"selected", {.selected = true}, Tab::COLOURS.background_selected, Tab::COLOURS.lamp_off},
      {"lit", {.value = 0.5f}, Tab::COLOURS.background, Tab::COLOURS.lamp_on},
      {"selected and lit", {.value = 1.0f, .selected = true}, Tab::COLOURS.background_selected, Tab::COLOURS.lamp_on},
      {"hover does not select", {.hovered = true, .pressed = true}, Tab::COLOURS.background, Tab::COLOURS.lamp_off},
  };
  Tab tab;
  for (float scale : SCALES) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ": " << c.what);
      const Rendered r = render(tab, TAB_RECT, scale, c.state);
      EXPECT_TRUE(near(r.at(r.centre()), word_of(c.background)));
      EXPECT_TRUE(near(r.at(LAMP_CENTRE), word_of(c.lamp)));
      // The lamp is round: the corner of its square shows the background.
      EXPECT_TRUE(near(r.at({97.3f, 28.7f}), word_of(c.background)));
    }
  }
}

TEST(Tab, OutlineStraddlesTheEdge) {
  // A one-unit line centred on the rectangle's edge: half inside, half outside.
  Tab tab;
  const Rendered r = render(tab, TAB_RECT, 2.0f, {});
  const uint32_t outline = word_of(Tab::COLOURS.outline);
  EXPECT_TRUE(near(r.at({60, TAB_RECT.y - 0.25f}), outline));
  EXPECT_TRUE(near(r.at({60, TAB_RECT.y + 0.25f}), over(outline, word_of(Tab::COLOURS.background)), 2));
  EXPECT_EQ(r.at({60, TAB_RECT.y - 0.75f}), 0u);
  EXPECT_TRUE(near(r.at({60, TAB_RECT.y + 0.75f}), word_of(Tab::COLOURS.background)));
}

}  // namespace
}  // namespace orvane::core
