#include "core/widgets/sprite_tab.h"

#include <gtest/gtest.h>

#include "support/test_skin.h"
#include "support/widget_render.h"

namespace orvane::core {
namespace {

constexpr Rgba8 LOOKS[] = {{90, 0, 0, 255}, {0, 90, 0, 255}, {0, 0, 90, 255}, {90, 90, 0, 255}};
constexpr Rect TAB{4, 4, 40, 16};

TEST(SpriteTab, ShowsSelectionAndWithFourLayersTheLamp) {
  TestSkin two("tab2", {40, 16}, {solid(LOOKS[0]), solid(LOOKS[1])});
  TestSkin four("tab4", {40, 16}, {solid(LOOKS[0]), solid(LOOKS[1]), solid(LOOKS[2]), solid(LOOKS[3])});
  SkinCache cache;
  SpriteTab plain(cache.get(two.skin));
  SpriteTab with_lamp(cache.get(four.skin));
  struct Case {
    const char* what;
    SpriteTab& widget;
    bool selected;
    float value;
    int layer;
  };
  const Case cases[] = {
      {"two layers, not shown", plain, false, 1.0f, 0},
      {"two layers, shown", plain, true, 0.0f, 1},
      {"four layers, not shown, off", with_lamp, false, 0.49f, 0},
      {"four layers, not shown, on", with_lamp, false, 0.5f, 1},
      {"four layers, shown, off", with_lamp, true, 0.0f, 2},
      {"four layers, shown, on", with_lamp, true, 1.0f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rendered out = render(c.widget, TAB, 2.0f, {.value = c.value, .selected = c.selected});
    EXPECT_EQ(out.at({TAB.x + 20, TAB.y + 8}), word_of(LOOKS[c.layer]));
  }
}

}  // namespace
}  // namespace orvane::core
