#include "core/widgets/sprite_fader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_skin.h"
#include "support/widget_render.h"

namespace orvane::core {
namespace {

// A 20 x 80 fader: thumb length t = 12, travel 68; at value 0.5 the thumb spans y 34..46 and
// the lit track runs from its centre (y 40) down to the bottom.
constexpr Rect FADER{0, 0, 20, 80};
constexpr Rgba8 TRACK{40, 40, 40, 255};
constexpr Rgba8 LIT_UPPER{250, 120, 0, 255};
constexpr Rgba8 LIT_LOWER{250, 200, 0, 255};
constexpr Rgba8 THUMB{0, 0, 220, 255};
constexpr Rgba8 DIMMED_THUMB{0, 80, 80, 255};

// The lit track changes colour at y = 60, so a pattern anchored anywhere but the control's
// corner would show the wrong colour somewhere.
Rgba8 lit(float, float y) { return y < 60 ? LIT_UPPER : LIT_LOWER; }
// Thumb layers are control-sized with only the thumb's length painted at their top.
LayerPaint thumb(Rgba8 colour) {
  return [colour](float, float y) { return y < 12 ? colour : Rgba8{}; };
}

constexpr Point ABOVE{10, 20};
constexpr Point ON_THUMB{10, 36};
constexpr Point LIT_HIGH{10, 50};
constexpr Point LIT_LOW{10, 70};

TEST(SpriteFader, ChoosesTrackLitPartAndThumbByLayerCountAndDimming) {
  TestSkin two("two", {20, 80}, {solid(TRACK), thumb(THUMB)});
  TestSkin three("three", {20, 80}, {solid(TRACK), lit, thumb(THUMB)});
  TestSkin four("four", {20, 80}, {solid(TRACK), lit, thumb(THUMB), thumb(DIMMED_THUMB)});
  SkinCache cache;
  SpriteFader two_layers(cache.get(two.skin), false);
  SpriteFader three_layers(cache.get(three.skin), false);
  SpriteFader four_layers(cache.get(four.skin), false);
  struct Case {
    const char* what;
    SpriteFader& widget;
    bool dimmed;
    Rgba8 thumb, high, low;
  };
  const Case cases[] = {
      {"two layers: no lit part", two_layers, false, THUMB, TRACK, TRACK},
      {"three layers", three_layers, false, THUMB, LIT_UPPER, LIT_LOWER},
      {"three layers ignore dimming", three_layers, true, THUMB, LIT_UPPER, LIT_LOWER},
      {"four layers", four_layers, false, THUMB, LIT_UPPER, LIT_LOWER},
      {"four layers dimmed: own thumb, no lit part", four_layers, true, DIMMED_THUMB, TRACK, TRACK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rendered out = render(c.widget, FADER, 2.0f, {.value = 0.5f, .dimmed = c.dimmed});
    EXPECT_EQ(out.at(ABOVE), word_of(TRACK));
    EXPECT_EQ(out.at(ON_THUMB), word_of(c.thumb));
    EXPECT_EQ(out.at(LIT_HIGH), word_of(c.high));
    EXPECT_EQ(out.at(LIT_LOW), word_of(c.low));
  }
}

TEST(SpriteFader, TheLitPartStartsAtTheThumbsCentre) {
  TestSkin skin("three", {20, 80}, {solid(TRACK), lit, solid({0, 0, 0, 0})});
  SkinCache cache;
  SpriteFader fader(cache.get(skin.skin), false);
  struct Case {
    float value;
    float centre;
  };
  // The thumb's centre is at 6 + 68 · (1 − v).
  const Case cases[] = {{0.0f, 74}, {0.25f, 57}, {1.0f, 6}, {-1.0f, 74}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value);
    const Rendered out = render(fader, FADER, 2.0f, {.value = c.value});
    EXPECT_EQ(out.at({10, c.centre - 0.5f}), word_of(TRACK));
    EXPECT_NE(out.at({10, c.centre + 0.5f}), word_of(TRACK));
  }
}

TEST(SpriteFader, OnlyAFourLayerSkinDrawsItsOwnDimmedLook) {
  std::vector<LayerPaint> layers;
  SkinCache cache;
  std::vector<std::unique_ptr<TestSkin>> skins;
  for (size_t n = 1; n <= 5; ++n) {
    layers.push_back(solid(TRACK));
    skins.push_back(std::make_unique<TestSkin>("fader", Size{20, 80}, layers));
    SCOPED_TRACE(testing::Message() << n << " layers");
    EXPECT_EQ(SpriteFader(cache.get(skins.back()->skin), false).draws_dimmed(), n == 4);
  }
}

TEST(SpriteFader, WithOneLayerDrawsAPrimitiveSlotUnderTheThumb) {
  TestSkin skin("thumb", {20, 80}, {thumb(THUMB)});
  SkinCache cache;
  const Selector::Colours& colours = Selector::COLOURS;
  SpriteFader fader(cache.get(skin.skin), false);
  SpriteFader selector(cache.get(skin.skin), true);
  const ControlState state{.value = 0.6f, .steps = 5};
  const Rendered continuous = render(fader, FADER, 2.0f, state);
  const Rendered stepped = render(selector, FADER, 2.0f, state);

  EXPECT_EQ(continuous.at(ON_THUMB), word_of(THUMB));
  EXPECT_EQ(stepped.at(ON_THUMB), word_of(THUMB));
  EXPECT_EQ(continuous.at(ABOVE), word_of(colours.slot));
  EXPECT_EQ(continuous.at(LIT_LOW), word_of(colours.accent)) << "a fader's slot is lit below the value";
  EXPECT_EQ(stepped.at(LIT_LOW), word_of(colours.slot)) << "a selector's is not";
  // Ticks: five, from the bottom of the travel (y 74) to its top (y 6), left of the slot;
  // at 0.6 the thumb (y 27.2 to 39.2) covers none of them.
  for (const float line : {74.0f, 57.0f, 40.0f, 23.0f, 6.0f}) {
    SCOPED_TRACE(testing::Message() << "tick at " << line);
    EXPECT_EQ(stepped.at({3, line - 0.25f}), word_of(colours.ticks));
    EXPECT_EQ(continuous.at({3, line - 0.25f}), 0u);
  }
}

}  // namespace
}  // namespace orvane::core
