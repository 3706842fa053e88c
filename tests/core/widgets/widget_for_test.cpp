#include "core/widgets/widget_for.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "core/widgets/default_widget.h"
#include "core/widgets/sprite_fader.h"
#include "core/widgets/sprite_knob.h"
#include "core/widgets/sprite_switch.h"
#include "core/widgets/sprite_tab.h"
#include "support/test_skin.h"
#include "support/widget_render.h"

namespace orvane::core {
namespace {

using Tag = ControlKind::Tag;

Control control(ControlKind kind, const Skin* skin) { return Control{{0, 0, 20, 80}, "c", skin, kind, 0, {}}; }

TEST(WidgetFor, GivesSkinnedControlsTheSpriteWidgetOfTheirKind) {
  TestSkin skin("any", {20, 80}, {solid({1, 2, 3, 255}), solid({4, 5, 6, 255})}, 15.0f);
  struct Case {
    ControlKind kind;
    const std::type_info& widget;
  };
  const Case cases[] = {
      {ControlKind::of(Tag::Knob), typeid(SpriteKnob)},
      {ControlKind::of(Tag::Fader), typeid(SpriteFader)},
      {ControlKind::of(Tag::Selector), typeid(SpriteFader)},
      {ControlKind::of(Tag::Toggle), typeid(SpriteSwitch)},
      {ControlKind::of(Tag::Button), typeid(SpriteSwitch)},
      {ControlKind::radio(2, "mode"), typeid(SpriteSwitch)},
      {ControlKind::tab(1, "pages"), typeid(SpriteTab)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind.name());
    SkinCache cache;
    const auto widget = widget_for(control(c.kind, &skin.skin), cache);
    EXPECT_EQ(typeid(*widget), c.widget);
  }
}

TEST(WidgetFor, GivesEverythingElseTheDefaultWidget) {
  TestSkin skin("any", {20, 80}, {solid({1, 2, 3, 255})});
  for (uint16_t tag = 0; tag < ControlKind::NAMES.size(); ++tag) {
    const ControlKind kind = ControlKind::of(static_cast<Tag>(tag));
    SCOPED_TRACE(kind.name());
    SkinCache cache;
    const auto without_skin = widget_for(control(kind, nullptr), cache);
    EXPECT_EQ(typeid(*without_skin), typeid(*default_widget(kind)));
  }
  for (const Tag tag : {Tag::Dropdown, Tag::Preset, Tag::Action, Tag::Scope, Tag::Meter, Tag::Canvas}) {
    const ControlKind kind = ControlKind::of(tag);
    SCOPED_TRACE(testing::Message() << kind.name() << " with a skin");
    SkinCache cache;
    const auto widget = widget_for(control(kind, &skin.skin), cache);
    EXPECT_EQ(typeid(*widget), typeid(*default_widget(kind)));
    EXPECT_EQ(cache.get(skin.skin).use_count(), 2) << "no raster is made for a widget that does not draw it";
  }
}

TEST(WidgetFor, SelectorsAreSteppedAndFadersNot) {
  TestSkin skin("thumb", {20, 80}, {solid({0, 0, 0, 0})});
  SkinCache cache;
  const auto fader = widget_for(control(ControlKind::of(Tag::Fader), &skin.skin), cache);
  const auto selector = widget_for(control(ControlKind::of(Tag::Selector), &skin.skin), cache);
  const ControlState low{.value = 0.0f, .steps = 3};
  // The bottom tick sits left of the slot at the bottom of the travel (y 74).
  EXPECT_EQ(render(*selector, {0, 0, 20, 80}, 2.0f, low).at({3, 73.75f}), word_of(Selector::COLOURS.ticks));
  EXPECT_EQ(render(*fader, {0, 0, 20, 80}, 2.0f, {.value = 1.0f}).at({10, 70}), word_of(Selector::COLOURS.accent));
}

TEST(WidgetFor, ControlsWithTheSameSkinShareOneRaster) {
  TestSkin skin("button", {20, 80}, {solid({1, 2, 3, 255}), solid({4, 5, 6, 255})});
  SkinCache cache;
  const auto a = widget_for(control(ControlKind::of(Tag::Button), &skin.skin), cache);
  const auto b = widget_for(control(ControlKind::of(Tag::Toggle), &skin.skin), cache);
  EXPECT_EQ(cache.get(skin.skin).use_count(), 4) << "the cache, both widgets and this copy";
}

}  // namespace
}  // namespace orvane::core
