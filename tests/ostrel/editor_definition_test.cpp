// The product's editor state: its bindings come from the bindings table; here, the
// display widget it puts on control 10, and that widget on the faceplate a view draws.

#include "ostrel/editor_definition.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include "bridge/native.h"
#include "marl/ui/crush_view.h"
#include "ostrel/faceplate.h"
#include "ostrel/params.h"
#include "support/view_fixture.h"

namespace ostrel {
namespace editor_definition_test {

// Builds the state over a real bridge filled with the parameters' defaults, in the order of
// PARAMS. Only the UI end is kept, moved into the link; the test plays no engine side.
std::unique_ptr<orvane::editor::EditorState> product_state() {
  std::vector<float> defaults;
  for (const auto& param : PARAMS) defaults.push_back(param.default_value);
  auto ends = orvane::bridge::bridge_with_frame(defaults, 16, 0);
  return state(std::make_unique<orvane::bridge::UiLink>(std::move(ends.ui)));
}

TEST(EditorDefinition, TheDisplayGetsAFreshCrushViewEachTime) {
  const auto editor = product_state();
  const auto factories = editor->widget_factories();
  ASSERT_EQ(factories.size(), 1u);
  EXPECT_EQ(factories[0].first, faceplate::id(faceplate::ControlSlot::Display));

  const auto first = factories[0].second(*editor);
  const auto second = factories[0].second(*editor);
  ASSERT_NE(first.get(), second.get());
  auto* view = dynamic_cast<marl::ui::CrushView*>(first.get());
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->last_values()) << "a new view has read nothing";
  ASSERT_NE(dynamic_cast<marl::ui::CrushView*>(second.get()), nullptr);
}

TEST(EditorDefinition, TheCrushViewReadsTheSevenParametersThatShapeTheSound) {
  const auto editor = product_state();
  const auto widget = editor->widget_factories()[0].second(*editor);
  // A reference cast throws when the widget is of another type, so no null check is needed.
  auto& view = dynamic_cast<marl::ui::CrushView&>(*widget);
  // The order counts as well as the set: place k here is place k in the view's parameter indices
  // and in its last values.
  constexpr std::array<std::string_view, 7> NAMES{"Gain",      "Auto Gain",  "Gamma", "Bit Depth",
                                                  "Smoothing", "Crush Mode", "Mix"};
  for (size_t k = 0; k < NAMES.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(PARAMS.at(view.settings().parameter_indices[k]).name, NAMES[k]);
  }
  // The first update has nothing to compare with and so must report a change. The values are in
  // the parameters' own units: bit depth 4 and mix 100 per cent, not fractions.
  EXPECT_TRUE(view.update(*editor));
  EXPECT_EQ(*view.last_values(), (std::array<float, 7>{0, 0, 0, 4, 0, 0, 100})) << "the defaults";
}

TEST(EditorDefinition, TheDisplayIsDrawnByTheProductsCrushView) {
  const auto editor = product_state();
  orvane::editor::view_test::ViewDriver driver(*editor, faceplate_raster());
  driver.render();
  // The crush view fills its control with the green of the window behind it; the toolkit
  // would have left the artwork's bezel showing.
  const orvane::core::Rect& display = faceplate::CONTROLS[faceplate::id(faceplate::ControlSlot::Display)].rect;
  const orvane::core::PixelRect r = display.to_physical(1.0f);
  EXPECT_EQ(driver.frame.at(r.x + 1, r.y + 1), orvane::core::argb(255, 169, 184, 114));
  EXPECT_EQ(driver.frame.at(r.x + r.w - 2, r.y + r.h - 2), orvane::core::argb(255, 169, 184, 114));
}

}  // namespace editor_definition_test
}  // namespace ostrel
