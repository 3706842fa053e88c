#include "core/widgets/sprite_knob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "support/test_skin.h"
#include "support/widget_render.h"

namespace orvane::core {
namespace {

constexpr Rgba8 RED{255, 0, 0, 255};

// Body frame k in a colour of its own, with no red in it.
constexpr Rgba8 frame_colour(int k) {
  return Rgba8{0, static_cast<uint8_t>(40 * k), static_cast<uint8_t>(255 - 40 * k), 255};
}

// A red bar from near the top edge down towards the centre of a 64 x 64 knob.
Rgba8 pointer(float x, float y) { return x >= 31 && x < 33 && y >= 6 && y < 28 ? RED : Rgba8{}; }

// The product's layout of a knob skin: the pointer, then six body frames (or six layers
// without any image, when only the pointer should show).
std::vector<LayerPaint> knob_layers(bool bodies) {
  std::vector<LayerPaint> layers{pointer};
  for (int k = 1; k <= 6; ++k) layers.push_back(bodies ? solid(frame_colour(k)) : std::nullopt);
  return layers;
}

// The value at which the pointer stands at `degrees` on a 270 degree knob.
float value_at(float degrees) { return 0.5f + degrees / 270.0f; }

constexpr Rect KNOB{100, 20, 64, 64};

TEST(SpriteKnob, BodyFrameFollowsTheAngleWithinEachStep) {
  struct Case {
    float angle;
    size_t frame;
  };
  const Case cases[] = {
      {0, 1}, {2.5f, 2}, {-2.5f, 6}, {1.25f, 2}, {-1.25f, 1}, {7.5f, 4}, {14.0f, 1}, {15.0f, 1},
      {-135.0f, 1}, {135.0f, 1}, {-15.0f, 1}, {130.0f, 5}, {std::nanf(""), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " degrees");
    EXPECT_EQ(SpriteKnob::body_frame(c.angle, 15.0f, 7), c.frame);
  }
  EXPECT_EQ(SpriteKnob::body_frame(40.0f, 15.0f, 1), 1u);
  EXPECT_EQ(SpriteKnob::body_frame(5.0f, 15.0f, 2), 1u) << "one body frame shows at every angle";
}

TEST(SpriteKnob, DrawsTheBodyFrameOfTheAngleUnderThePointer) {
  TestSkin skin("knob", {64, 64}, knob_layers(true), 15.0f);
  SkinCache cache;
  SpriteKnob knob(cache.get(skin.skin), 270.0f, 15.0f);
  struct Case {
    float degrees;
    int frame;
  };
  const Case cases[] = {{0, 1}, {2.5f, 2}, {-2.5f, 6}, {5.0f, 3}, {-135.0f, 1}};
  for (const float scale : {1.0f, 1.5f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.degrees << " degrees at scale " << scale);
      const Rendered out = render(knob, KNOB, scale, {.value = value_at(c.degrees)});
      // Below the centre, where the pointer never passes at these angles.
      EXPECT_PRED3(near, out.at({KNOB.x + 32, KNOB.y + 56}), word_of(frame_colour(c.frame)), 1);
      EXPECT_PRED3(near, out.at({KNOB.x + 4, KNOB.y + 60}), word_of(frame_colour(c.frame)), 1);
    }
  }
  const Rendered upright = render(knob, KNOB, 1.0f, {.value = 0.5f});
  EXPECT_EQ(upright.at({KNOB.x + 32, KNOB.y + 10}), 0xFFFF0000) << "pointer straight up";
}

TEST(SpriteKnob, TurnsThePointerLayerToTheValueAngle) {
  TestSkin skin("knob", {64, 64}, knob_layers(false), 15.0f);
  SkinCache cache;
  SpriteKnob knob(cache.get(skin.skin), 270.0f, 15.0f);
  struct Case {
    float value;
    float degrees;
  };
  const Case cases[] = {{0.0f, -135.0f}, {1.0f, 135.0f}, {0.5f, 0.0f}, {0.75f, 67.5f}, {-3.0f, -135.0f}};
  for (const float scale : {1.0f, 2.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "value " << c.value << " at scale " << scale);
      const Rendered out = render(knob, KNOB, scale, {.value = c.value});
      // Every clearly red pixel lies along the ray at the expected angle, between the bar's
      // ends; together they point exactly along it.
      const Point centre = out.centre();
      double sum_x = 0, sum_y = 0;
      int red = 0;
      for (uint32_t py = 0; py < out.image.height(); ++py) {
        for (uint32_t px = 0; px < out.image.width(); ++px) {
          const uint32_t word = out.image.at(px, py);
          if (alpha_of(word) < 128) continue;
          ASSERT_EQ(word & 0x00FFFFu, 0u) << "only the red pointer is drawn";
          const Point p = out.centre_of(px, py);
          const double dx = p.x - centre.x, dy = p.y - centre.y;
          const double radians = c.degrees * std::numbers::pi / 180;
          const double along = dx * std::sin(radians) - dy * std::cos(radians);
          ASSERT_GT(along, 3.0) << "red at (" << p.x << ", " << p.y << ") is not on the pointer's side";
          ASSERT_LT(along, 27.0);
          sum_x += dx;
          sum_y += dy;
          ++red;
        }
      }
      ASSERT_GT(red, static_cast<int>(30 * scale * scale));
      const double found = std::atan2(sum_x, -sum_y) * 180 / std::numbers::pi;
      EXPECT_NEAR(found, c.degrees, 1.0);
    }
  }
}

TEST(SpriteKnob, WithoutAStepTurnsItsSecondLayerOrPlaysAFilmStrip) {
  constexpr Rgba8 BODY{0, 0, 200, 255};
  TestSkin turning("dial", {64, 64}, {solid(BODY), pointer});
  TestSkin strip("strip", {64, 64}, {solid(frame_colour(1)), solid(frame_colour(2)), solid(frame_colour(3))});
  SkinCache cache;
  SpriteKnob dial(cache.get(turning.skin), 270.0f, 0.0f);
  const Rendered right = render(dial, KNOB, 1.0f, {.value = value_at(90.0f)});
  EXPECT_EQ(right.at({KNOB.x + 32 + 18, KNOB.y + 32}), 0xFFFF0000) << "the pointer turned to 90 degrees";
  EXPECT_EQ(right.at({KNOB.x + 32, KNOB.y + 14}), word_of(BODY)) << "and the body did not";

  SpriteKnob film(cache.get(strip.skin), 270.0f, 0.0f);
  struct Case {
    float value;
    int frame;
  };
  const Case cases[] = {{0.0f, 1}, {0.24f, 1}, {0.25f, 2}, {0.74f, 2}, {0.75f, 3}, {1.0f, 3}, {7.0f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value);
    EXPECT_EQ(render(film, KNOB, 1.0f, {.value = c.value}).at({KNOB.x + 32, KNOB.y + 32}),
              word_of(frame_colour(c.frame)));
  }
}

}  // namespace
}  // namespace orvane::core
