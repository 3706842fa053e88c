#include "core/widgets/fader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

#include "core/fader_geometry.h"
#include "support/widget_render.h"

namespace orvane::core {
namespace {

// t = min(18, 40) = 18, travel 142, slot 5.4 wide around x = 25.
constexpr Rect FADER_RECT{10, 20, 30, 160};
constexpr float SCALES[] = {1.0f, 2.0f};

// The first and last logical rows of column `x` whose pixel satisfies `matches`.
template <typename Match>
std::optional<std::pair<float, float>> rows_where(const Rendered& r, float x, Match matches) {
  std::optional<std::pair<float, float>> span;
  const auto px = static_cast<uint32_t>(std::floor(x * r.scale) - r.left);
  for (uint32_t py = 0; py < r.image.height(); ++py) {
    if (!matches(r.image.at(px, py))) continue;
    const float y = r.centre_of(px, py).y;
    span = span ? std::pair{span->first, y} : std::pair{y, y};
  }
  return span;
}

TEST(FaderDrawSlot, LightsTheSlotFromTheBottomOfTheTravelUpToTheValue) {
  const FaderGeometry geometry = FaderGeometry::of(FADER_RECT);
  const float cx = FADER_RECT.x + FADER_RECT.w / 2;
  const float bottom = FADER_RECT.y + FADER_RECT.h - geometry.t / 2;
  for (float scale : SCALES) {
    for (float value : {0.25f, 0.5f, 0.9f, 1.0f}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " value " << value);
      const Rendered r = render_with(FADER_RECT, scale, [&](const Pixels& target, const Transform& transform) {
        Fader::draw_slot(target, FADER_RECT, transform, {.value = value}, Fader::COLOURS);
      });
      const auto lit = rows_where(r, cx, [](uint32_t w) { return orange_ish(w); });
      ASSERT_TRUE(lit);
      const float py = FADER_RECT.y + geometry.t / 2 + (1 - value) * geometry.travel();
      EXPECT_NEAR(lit->first, py, 1.0f / scale);
      EXPECT_NEAR(lit->second, bottom, 1.0f / scale);
      const auto slot = rows_where(r, cx, [](uint32_t w) { return near(w, word_of(Fader::COLOURS.slot)); });
      if (value < 0.9f) {
        ASSERT_TRUE(slot);
        EXPECT_NEAR(slot->first, FADER_RECT.y + geometry.t / 2, 1.0f / scale);
        EXPECT_LT(slot->second, py);
      }
    }
  }
}

TEST(FaderDrawSlot, AtZeroLightsNothing) {
  for (float scale : SCALES) {
    SCOPED_TRACE(scale);
    const Rendered r = render_with(FADER_RECT, scale, [&](const Pixels& target, const Transform& transform) {
      Fader::draw_slot(target, FADER_RECT, transform, {.value = 0.0f}, Fader::COLOURS);
    });
    for (uint32_t word : r.image.words()) ASSERT_FALSE(orange_ish(word));
  }
}

TEST(Fader, ThumbFollowsTheValueAcrossTheTravel) {
  const FaderGeometry geometry = FaderGeometry::of(FADER_RECT);
  Fader fader;
  // Clear of the thumb's rounded corners and of the slot; the grip crosses it mid-thumb.
  const float column = FADER_RECT.x + 0.3f * FADER_RECT.w;
  for (float scale : SCALES) {
    for (float value : {0.0f, 0.3f, 1.0f}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " value " << value);
      const Rendered r = render(fader, FADER_RECT, scale, {.value = value});
      const auto thumb = rows_where(r, column, [](uint32_t w) { return near(w, word_of(Fader::COLOURS.thumb)); });
      ASSERT_TRUE(thumb);
      const float top = FADER_RECT.y + geometry.travel() * (1 - value);
      // The outermost fully covered rows: their centres lie half to one and a half pixels in.
      EXPECT_NEAR(thumb->first, top + 1.0f / scale, 0.51f / scale);
      EXPECT_NEAR(thumb->second, top + geometry.t - 1.0f / scale, 0.51f / scale);
    }
  }
}

TEST(Fader, ThumbAndGripShowHoverAndPress) {
  struct Case {
    const char* what;
    ControlState state;
    Rgba thumb, grip;
  };
  const Case cases[] = {
      {"at rest", {.value = 0.5f}, Fader::COLOURS.thumb, Fader::COLOURS.grip},
      {"hovered", {.value = 0.5f, .hovered = true}, Fader::COLOURS.thumb_hot, Fader::COLOURS.grip},
      {"pressed", {.value = 0.5f, .pressed = true}, Fader::COLOURS.thumb_hot, Fader::COLOURS.value},
  };
  const FaderGeometry geometry = FaderGeometry::of(FADER_RECT);
  const float top = FADER_RECT.y + geometry.travel() * 0.5f;
  Fader fader;
  for (float scale : SCALES) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ": " << c.what);
      const Rendered r = render(fader, FADER_RECT, scale, c.state);
      EXPECT_TRUE(near(r.at({FADER_RECT.x + 2, top + geometry.t / 4}), word_of(c.thumb)));
      EXPECT_TRUE(near(r.at({FADER_RECT.x + 0.3f * FADER_RECT.w, top + geometry.t / 2}), word_of(c.grip)));
    }
  }
}

}  // namespace
}  // namespace orvane::core
