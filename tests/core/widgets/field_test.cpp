#include "core/widgets/field.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/widget_render.h"

namespace orvane::core {
namespace {

// The chevron: q = 16, half-width 2.88, centred on (122, 30); the "V" runs through
// (119.12, 28.56), (122, 31.44) and (124.88, 28.56).
constexpr Rect FIELD_RECT{10, 20, 120, 20};
constexpr float SCALES[] = {1.0f, 2.0f};

// The greatest green channel within `reach` pixels of the pixel under `p`.
uint32_t brightest_near(const Rendered& r, Point p, int reach = 1) {
  uint32_t best = 0;
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      best = std::max(best, green_of(r.at({p.x + dx / r.scale, p.y + dy / r.scale})));
    }
  }
  return best;
}

TEST(Field, OutlineIsOneCrispDevicePixelOnEveryEdge) {
  // Half the outermost pixel carries the background fill, all of it the outline. (Cairo
  // samples coverage more coarsely down than across, hence the tolerance.)
  const uint32_t background = word_of(Field::COLOURS.background);
  const uint32_t half_background = argb(alpha_of(background) / 2, red_of(background) / 2,
                                        green_of(background) / 2, blue_of(background) / 2);
  const uint32_t edge = over(word_of(Field::COLOURS.outline), half_background);
  Field field;
  for (float scale : SCALES) {
    SCOPED_TRACE(scale);
    const Rendered r = render(field, FIELD_RECT, scale, {});
    const float px = 1.0f / scale;
    const float mid_x = FIELD_RECT.x + 40, mid_y = FIELD_RECT.y + FIELD_RECT.h / 2;
    const float right = FIELD_RECT.x + FIELD_RECT.w, bottom = FIELD_RECT.y + FIELD_RECT.h;
    struct Probe {
      const char* side;
      Point outside, outline, inside;
    };
    const Probe probes[] = {
        {"left", {FIELD_RECT.x - px / 2, mid_y}, {FIELD_RECT.x + px / 2, mid_y}, {FIELD_RECT.x + 1.5f * px, mid_y}},
        {"right", {right + px / 2, mid_y}, {right - px / 2, mid_y}, {right - 1.5f * px, mid_y}},
        {"top", {mid_x, FIELD_RECT.y - px / 2}, {mid_x, FIELD_RECT.y + px / 2}, {mid_x, FIELD_RECT.y + 1.5f * px}},
        {"bottom", {mid_x, bottom + px / 2}, {mid_x, bottom - px / 2}, {mid_x, bottom - 1.5f * px}},
    };
    for (const Probe& p : probes) {
      SCOPED_TRACE(p.side);
      EXPECT_EQ(r.at(p.outside), 0u);
      EXPECT_TRUE(near(r.at(p.outline), edge, 8));
      EXPECT_TRUE(near(r.at(p.inside), background));
    }
  }
}

TEST(Field, BackgroundLightensWhenHot) {
  struct Case {
    const char* what;
    ControlState state;
    Rgba expected;
  };
  const Case cases[] = {
      {"at rest", {.focused = true}, Field::COLOURS.background},
      {"hovered", {.hovered = true}, Field::COLOURS.background_hot},
      {"pressed", {.pressed = true}, Field::COLOURS.background_hot},
  };
  Field field;
  for (float scale : SCALES) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ": " << c.what);
      const Rendered r = render(field, FIELD_RECT, scale, c.state);
      EXPECT_TRUE(near(r.at({FIELD_RECT.x + 20, FIELD_RECT.y + 10}), word_of(c.expected)));
    }
  }
}

TEST(Field, ChevronIsAVAtTheRightEnd) {
  Field field;
  const uint32_t dark = green_of(word_of(Field::COLOURS.background_hot));
  for (float scale : SCALES) {
    SCOPED_TRACE(scale);
    const Rendered r = render(field, FIELD_RECT, scale, {});
    // The three corners of the "V" are lit...
    EXPECT_GT(brightest_near(r, {122, 31.44f}), 150u);
    EXPECT_GT(brightest_near(r, {119.12f, 28.56f}), 150u);
    EXPECT_GT(brightest_near(r, {124.88f, 28.56f}), 150u);
    // ...and the mouth of the "V", below it and the rest of the field are not.
    EXPECT_LE(green_of(r.at({122, 28.3f})), dark);
    EXPECT_LE(green_of(r.at({122, 34})), dark);
    EXPECT_LE(green_of(r.at({110, 30})), dark);
  }
}

}  // namespace
}  // namespace orvane::core
