// The crush display: when it asks to be redrawn and what it paints.

#include "marl/ui/crush_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bridge/native.h"
#include "editor/editor_state.h"

namespace marl::ui {
namespace {

using orvane::editor::EditorState;
using orvane::model::EditOrigin;
using orvane::model::ParamSpec;

// Eight parameters, so that an index the view does not read exists too.
constexpr ParamSpec TABLE[] = {
    {.name = "A", .min = -100, .max = 100, .default_value = 0, .id = 1},
    {.name = "B", .min = -100, .max = 100, .default_value = 0, .id = 2},
    {.name = "C", .min = -100, .max = 100, .default_value = 0, .id = 3},
    {.name = "D", .min = -100, .max = 100, .default_value = 0, .id = 4},
    {.name = "E", .min = -100, .max = 100, .default_value = 0, .id = 5},
    {.name = "F", .min = -100, .max = 100, .default_value = 0, .id = 6},
    {.name = "G", .min = -100, .max = 100, .default_value = 0, .id = 7},
    {.name = "H", .min = -100, .max = 100, .default_value = 0, .id = 8},
};
const orvane::core::Layout EMPTY{{}, {}, {100, 100}};

class CrushViewTest : public ::testing::Test {
 protected:
  CrushViewTest() {
    const std::vector<float> defaults(std::size(TABLE), 0.0f);
    auto ends = orvane::bridge::bridge_with_frame(defaults, 64, 0);
    state = std::make_unique<EditorState>(EMPTY, TABLE, std::vector<std::unique_ptr<orvane::model::Binding>>{},
                                          std::make_unique<orvane::bridge::UiLink>(std::move(ends.ui)));
  }
  void set(uint32_t index, float value) { state->model().edit(EditOrigin::Host).set(index, value); }

  std::unique_ptr<EditorState> state;
};

// The product's settings reading the last seven of the eight parameters, backwards.
CrushViewSettings settings() {
  return {.parameter_indices = {7, 6, 5, 4, 3, 2, 1},
          .dry_alpha = 0.3f,
          .wet_width = 1.5f,
          .inset = 5.0f,
          .background = {169, 184, 114},
          .midline = {142, 156, 92},
          .dry_colour = {60, 71, 44},
          .wet_colour = {27, 34, 20}};
}

TEST_F(CrushViewTest, UpdateReportsTheFirstCallAndEveryChangedBitPattern) {
  CrushView view(settings());
  EXPECT_FALSE(view.last_values());
  EXPECT_TRUE(view.update(*state)) << "the first update draws even when every value is 0";
  EXPECT_FALSE(view.update(*state));
  set(3, -0.0f);
  EXPECT_TRUE(view.update(*state)) << "+0 to -0";
  EXPECT_FALSE(view.update(*state));
  set(0, 5.0f);
  EXPECT_FALSE(view.update(*state)) << "parameter 0 is not read";
  set(7, 5.0f);
  EXPECT_TRUE(view.update(*state));
  EXPECT_EQ((*view.last_values())[0], 5.0f) << "value 0 comes from the first index";
}

}  // namespace
}  // namespace marl::ui
