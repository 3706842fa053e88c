#include "core/widgets/selector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/fader_geometry.h"
#include "support/widget_render.h"

namespace orvane::core {
namespace {

// t = min(24, 50) = 24, travel 176, slot 7.2 wide around x = 30, tick bars 12.8 long
// and 2.4 thick: the left ones span x 10..22.8, the right ones x 37.2..50.
constexpr Rect SELECTOR_RECT{10, 20, 40, 200};
constexpr float SCALES[] = {1.0f, 2.0f};

// The centre lines (logical y) of the separate runs of painted pixels down column `x`,
// each weighted by coverage.
std::vector<float> runs_down(const Rendered& r, float x) {
  std::vector<float> centres;
  const auto px = static_cast<uint32_t>(std::floor(x * r.scale) - r.left);
  double weight = 0, sum = 0;
  for (uint32_t py = 0; py <= r.image.height(); ++py) {
    const uint32_t alpha = py < r.image.height() ? alpha_of(r.image.at(px, py)) : 0;
    if (alpha == 0) {
      if (weight > 0) centres.push_back(static_cast<float>(sum / weight));
      weight = sum = 0;
      continue;
    }
    weight += alpha;
    sum += alpha * static_cast<double>(r.centre_of(px, py).y);
  }
  return centres;
}

TEST(SelectorDrawSlot, DrawsOneTickPerStepEvenlyFromBottomToTop) {
  struct Case {
    uint16_t steps;
    int ticks;
  };
  const Case cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {5, 5}, {12, 12}};
  const FaderGeometry geometry = FaderGeometry::of(SELECTOR_RECT);
  const float bottom = SELECTOR_RECT.y + geometry.t / 2 + geometry.travel();
  for (float scale : SCALES) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " steps " << c.steps);
      const Rendered r = render_with(SELECTOR_RECT, scale, [&](const Pixels& target, const Transform& transform) {
        Selector::draw_slot(target, SELECTOR_RECT, transform, {.value = 0.5f, .steps = c.steps}, Selector::COLOURS);
      });
      for (float x : {SELECTOR_RECT.x + 6.0f, SELECTOR_RECT.x + 34.0f}) {
        SCOPED_TRACE(testing::Message() << "column " << x);
        const std::vector<float> ticks = runs_down(r, x);
        ASSERT_EQ(ticks.size(), static_cast<size_t>(c.ticks));
        const float gap = geometry.travel() / static_cast<float>(c.ticks - 1);
        // Listed top to bottom: the last tick marks the bottom of the travel.
        for (size_t i = 0; i < ticks.size(); ++i) {
          EXPECT_NEAR(ticks[i], bottom - gap * static_cast<float>(ticks.size() - 1 - i), 0.25f);
        }
      }
      EXPECT_TRUE(near(r.at({SELECTOR_RECT.x + 6, bottom}), word_of(Selector::COLOURS.ticks)));
      EXPECT_TRUE(near(r.at({SELECTOR_RECT.x + 20, SELECTOR_RECT.y + 100}), word_of(Selector::COLOURS.slot)));
    }
  }
}

TEST(SelectorDrawSlot, HasNoValueFill) {
  for (float scale : SCALES) {
    SCOPED_TRACE(scale);
    const Rendered r = render_with(SELECTOR_RECT, scale, [&](const Pixels& target, const Transform& transform) {
      Selector::draw_slot(target, SELECTOR_RECT, transform, {.value = 1.0f, .steps = 4}, Selector::COLOURS);
    });
    for (uint32_t word : r.image.words()) ASSERT_FALSE(orange_ish(word));
  }
}

TEST(Selector, ThumbCoversTheTickOfItsStepAndShowsHoverAndPress) {
  struct Case {
    const char* what;
    ControlState state;
    Rgba thumb, grip;
  };
  const Case cases[] = {
      {"at rest", {.value = 0.25f, .steps = 5}, Selector::COLOURS.thumb, Selector::COLOURS.grip},
      {"hovered", {.value = 0.25f, .steps = 5, .hovered = true}, Selector::COLOURS.thumb_hot, Selector::COLOURS.grip},
      {"pressed", {.value = 0.25f, .steps = 5, .pressed = true}, Selector::COLOURS.thumb_hot,
       Selector::COLOURS.accent},
  };
  const FaderGeometry geometry = FaderGeometry::of(SELECTOR_RECT);
  const float line = SELECTOR_RECT.y + geometry.t / 2 + 0.75f * geometry.travel();
  Selector selector;
  for (float scale : SCALES) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ": " << c.what);
      const Rendered r = render(selector, SELECTOR_RECT, scale, c.state);
      // The thumb hides the tick of its step (the second from the bottom); four stay visible.
      const std::vector<float> runs = runs_down(r, SELECTOR_RECT.x + 6.0f);
      ASSERT_EQ(runs.size(), 5u);
      EXPECT_NEAR(runs[3], line, 0.25f);
      EXPECT_TRUE(near(r.at({SELECTOR_RECT.x + 6, line - geometry.t / 4}), word_of(c.thumb)));
      EXPECT_TRUE(near(r.at({SELECTOR_RECT.x + 12, line}), word_of(c.grip)));
    }
  }
}

}  // namespace
}  // namespace orvane::core
