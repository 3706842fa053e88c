#include "core/widgets/knob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "support/widget_render.h"

namespace orvane::core {
namespace {

constexpr Rect KNOB_RECT{10, 20, 64, 64};
constexpr float SCALES[] = {1.0f, 2.0f};
constexpr float PI = std::numbers::pi_v<float>;

// The direction of `p` seen from `centre`, clockwise from straight up, in degrees.
float angle_from(Point centre, Point p) { return std::atan2(p.x - centre.x, centre.y - p.y) * 180.0f / PI; }

Point on_circle(Point centre, float radius, float degrees) {
  const float a = degrees * PI / 180.0f;
  return {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
}

TEST(KnobArc, SegmentsAreAboutThreePixelsLongWithinTwoTo512) {
  struct Case {
    const char* what;
    float radius, start, end, density;
    size_t segments;
  };
  const Case cases[] = {
      {"full sweep at 2x", 28, -135, 135, 2, 88},
      {"half a degree", 28, 0, 0.5f, 2, 2},
      {"no sweep at all", 28, 10, 10, 1, 2},
      {"drawn backwards", 28, 135, -135, 2, 88},
      {"full sweep at 1x", 28, -135, 135, 1, 44},
      {"huge radius", 10000, -135, 135, 2, 512},
      {"not a number", NAN, 0, 90, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Knob::arc({0, 0}, c.radius, c.start, c.end, c.density).size(), c.segments + 1);
  }
}

TEST(KnobArc, RunsAlongTheCircleFromStartToEndInEqualSteps) {
  const Point centre{42, 52};
  const float radius = 28.16f;
  for (float density : {1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(density);
    const std::vector<Point> points = Knob::arc(centre, radius, -135, 67.5f, density);
    ASSERT_GE(points.size(), 3u);
    EXPECT_NEAR(angle_from(centre, points.front()), -135.0f, 1e-3f);
    EXPECT_NEAR(angle_from(centre, points.back()), 67.5f, 1e-3f);
    const float first_step = std::hypot(points[1].x - points[0].x, points[1].y - points[0].y);
    EXPECT_LE(first_step * density, 3.0f);
    for (size_t i = 1; i < points.size(); ++i) {
      EXPECT_NEAR(std::hypot(points[i].x - centre.x, points[i].y - centre.y), radius, 1e-3f);
      EXPECT_NEAR(std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y), first_step, 1e-3f);
    }
  }
}

TEST(Knob, PointerSitsAtTheValueAngle) {
  struct Case {
    float value;
    float degrees;
  };
  const Case cases[] = {{0.0f, -135.0f}, {1.0f, 135.0f}, {0.5f, 0.0f}, {0.25f, -67.5f}, {-3.0f, -135.0f}};
  Knob knob;
  const uint32_t pointer = word_of(Knob::COLOURS.pointer);
  for (float scale : SCALES) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " value " << c.value);
      const Rendered r = render(knob, KNOB_RECT, scale, {.value = c.value});
      // The pointer is the only thing drawn in its colour: its pixels' mean is its middle.
      double sx = 0, sy = 0;
      int count = 0;
      for (uint32_t py = 0; py < r.image.height(); ++py) {
        for (uint32_t px = 0; px < r.image.width(); ++px) {
          if (!near(r.image.at(px, py), pointer)) continue;
          const Point p = r.centre_of(px, py);
          sx += p.x;
          sy += p.y;
          ++count;
        }
      }
      ASSERT_GT(count, 0);
      const Point middle{static_cast<float>(sx / count), static_cast<float>(sy / count)};
      EXPECT_NEAR(angle_from(r.centre(), middle), c.degrees, 1.5f);
      // Halfway between 0.18 r and 0.56 r.
      EXPECT_NEAR(std::hypot(middle.x - r.centre().x, middle.y - r.centre().y), 0.37f * 32.0f, 1.0f);
    }
  }
}

TEST(Knob, PressedPointerAndHotBodyChangeColour) {
  Knob knob;
  for (float scale : SCALES) {
    SCOPED_TRACE(scale);
    const Point body{KNOB_RECT.x + 32 - 0.4f * 32, KNOB_RECT.y + 32};  // left of the pointer at 0.5
    const Point pointer_middle{KNOB_RECT.x + 32, KNOB_RECT.y + 32 - 0.37f * 32};
    const Rendered rest = render(knob, KNOB_RECT, scale, {.value = 0.5f});
    EXPECT_TRUE(near(rest.at(body), word_of(Knob::COLOURS.body)));
    EXPECT_TRUE(near(rest.at(pointer_middle), word_of(Knob::COLOURS.pointer)));
    const Rendered hovered = render(knob, KNOB_RECT, scale, {.value = 0.5f, .hovered = true});
    EXPECT_TRUE(near(hovered.at(body), word_of(Knob::COLOURS.body_hot)));
    const Rendered pressed = render(knob, KNOB_RECT, scale, {.value = 0.5f, .pressed = true});
    EXPECT_TRUE(near(pressed.at(body), word_of(Knob::COLOURS.body_hot)));
    EXPECT_TRUE(near(pressed.at(pointer_middle), word_of(Knob::COLOURS.value)));
  }
}

TEST(Knob, ValueArcRunsFromTheOriginToTheValue) {
  struct Case {
    const char* what;
    float value, origin;
    // Along the arc at these angles: 'O' the value arc, 'T' the bare track.
    const char* expected;
  };
  constexpr float ANGLES[] = {-125, -60, -5, 10, 60, 80, 125};
  const Case cases[] = {
      {"value at its origin", 0.3f, 0.3f, "TTTTTTT"},
      {"bipolar, fully down", 0.0f, 0.5f, "OOOTTTT"},
      {"bipolar, three quarters", 0.75f, 0.5f, "TTTOOTT"},
      {"unipolar, full", 1.0f, 0.0f, "OOOOOOO"},
      {"unipolar, at zero", 0.0f, 0.0f, "TTTTTTT"},
      {"value below range, origin above", -1.0f, 2.0f, "OOOOOOO"},
  };
  Knob knob;
  for (float scale : SCALES) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ": " << c.what);
      const Rendered r = render(knob, KNOB_RECT, scale, {.value = c.value, .origin = c.origin});
      for (size_t i = 0; i < std::size(ANGLES); ++i) {
        SCOPED_TRACE(ANGLES[i]);
        const Rgba& colour = c.expected[i] == 'O' ? Knob::COLOURS.value : Knob::COLOURS.track;
        EXPECT_TRUE(near(r.at(on_circle(r.centre(), 0.88f * 32, ANGLES[i])), word_of(colour)));
      }
    }
  }
}

TEST(Knob, NoOrangeWhenTheValueIsAtItsOriginAndOnlyLeftOfTopWhenBipolarFullyDown) {
  Knob knob;
  for (float scale : SCALES) {
    SCOPED_TRACE(scale);
    const Rendered at_origin = render(knob, KNOB_RECT, scale, {.value = 0.5f, .origin = 0.5f});
    for (uint32_t word : at_origin.image.words()) ASSERT_FALSE(orange_ish(word));

    const Rendered down = render(knob, KNOB_RECT, scale, {.value = 0.0f, .origin = 0.5f});
    // The arc ends at 12 o'clock; only its round cap (half the stroke width) crosses over.
    const float limit = down.centre().x + 0.06f * 32 + 1.0f / scale;
    int orange = 0;
    for (uint32_t py = 0; py < down.image.height(); ++py) {
      for (uint32_t px = 0; px < down.image.width(); ++px) {
        if (!orange_ish(down.image.at(px, py))) continue;
        ++orange;
        EXPECT_LT(down.centre_of(px, py).x, limit);
      }
    }
    EXPECT_GT(orange, 0);
  }
}

}  // namespace
}  // namespace orvane::core
