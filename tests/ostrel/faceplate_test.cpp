#include "ostrel/faceplate.h"

#include <gtest/gtest.h>

#include <string_view>

namespace ostrel::faceplate {
namespace faceplate_test {

TEST(Faceplate, SkinsHaveTheirFramesAndSizes) {
  struct Case {
    const Skin* skin;
    std::string_view name;
    size_t frames;
    float side;
    float step;
  };
  const Case cases[] = {
      {&skins::KNOB, "knob", 7, 64, 15},
      {&skins::BUTTON, "button", 2, 30, 0},
      {&skins::TOGGLE2, "toggle2", 2, 46, 0},
      {&skins::TOGGLE3, "toggle3", 3, 46, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.skin->name, c.name);
    EXPECT_EQ(c.skin->frames(), c.frames);
    EXPECT_EQ(c.skin->sweep, 270.0f);
    EXPECT_EQ(c.skin->step, c.step);
    // The layers of a skin share one square size, so changing frames doesn't move or resize the
    // control.
    for (const Asset& layer : c.skin->layers) {
      EXPECT_EQ(layer.size, (orvane::core::Size{c.side, c.side}));
    }
  }
}

TEST(Faceplate, EveryControlIsHitAtItsCentreAndNoneOverlap) {
  EXPECT_EQ(LAYOUT.size, (orvane::core::Size{1290, 150}));
  EXPECT_TRUE(LAYOUT.page_groups.empty());
  for (const Control& c : CONTROLS) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.shown_on.has_value());
    // The empty first argument names no page, which suits a layout without page groups.
    const auto hit = LAYOUT.hit_test_shown({}, c.rect.x + c.rect.w / 2, c.rect.y + c.rect.h / 2);
    EXPECT_EQ(hit, std::optional<orvane::core::ControlId>(c.id));
    for (const Control& other : CONTROLS) {
      if (other.id == c.id) continue;
      // Two rectangles are apart if one begins at or beyond the other's end on either axis.
      // Touching counts as apart: x = 0 with w = 64 and a neighbour at x = 64 pass.
      const bool apart = other.rect.x >= c.rect.x + c.rect.w || c.rect.x >= other.rect.x + other.rect.w ||
                         other.rect.y >= c.rect.y + c.rect.h || c.rect.y >= other.rect.y + other.rect.h;
      EXPECT_TRUE(apart) << other.name;
    }
  }
}

TEST(Faceplate, SwitchesHaveOneFramePerPosition) {
  EXPECT_EQ(CONTROLS[id(ControlSlot::Stereo)].skin, &skins::TOGGLE3);
  for (ControlSlot slot : {ControlSlot::AutoGain, ControlSlot::Detect, ControlSlot::CrushMode}) {
    EXPECT_EQ(CONTROLS[id(slot)].skin->frames(), 2u) << CONTROLS[id(slot)].name;
  }
  EXPECT_EQ(CONTROLS[id(ControlSlot::Display)].skin, nullptr);
  EXPECT_EQ(CONTROLS[id(ControlSlot::Display)].kind, ControlKind::of(ControlKind::Tag::Canvas));
}

}  // namespace faceplate_test
}  // namespace ostrel::faceplate
