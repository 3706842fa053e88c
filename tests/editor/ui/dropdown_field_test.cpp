// The dropdown field names the position its control's state gives, with the labels of
// its parameter, and never draws under its chevron.

#include "editor/ui/dropdown_field.h"

#include <gtest/gtest.h>

#include <cmath>

#include "editor/ui/theme.h"
#include "support/pixel_match.h"

namespace orvane::editor {
namespace {

constexpr std::string_view MODES[] = {"Mono", "Separate", "Linked"};
constexpr std::string_view LONG[] = {"A label far too long for the field to show whole"};

TEST(DropDownField, LabelsComeFromTheParameter) {
  struct Row {
    const char* name;
    model::ParamSpec param_spec;
    std::vector<std::string_view> labels;
  } rows[] = {
      {"a toggle without labels", {.kind = model::ParamKind::toggle(), .name = "Bypass"}, {"Off", "On"}},
      {"a stepped parameter", {.kind = model::ParamKind::stepped(MODES), .name = "Stereo"}, {"Mono", "Separate", "Linked"}},
      {"a continuous parameter", {.kind = model::ParamKind::continuous(), .name = "Gain"}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto labels = dropdown_labels(row.param_spec);
    EXPECT_EQ(std::vector<std::string_view>(labels.begin(), labels.end()), row.labels);
  }
}

// The field drawn at scale 2 onto a transparent frame.
core::Image drawn(std::span<const std::string_view> labels, float value, uint16_t steps) {
  constexpr float SCALE = 2.0f;
  core::Image frame(240, 60);
  DropDownField field(labels, Lettering::shared());
  core::ControlState state;
  state.value = value;
  state.steps = steps;
  field.draw(frame.pixels(), {5, 5, 100, 20}, core::Transform::scale_then_translate(SCALE, 0, 0), state);
  return frame;
}

TEST(DropDownField, NamesThePositionNearestTheValue) {
  const core::Image frame_only = drawn(MODES, NAN, 3);
  struct Row {
    float value;
    const char* shows;
  } rows[] = {{0.0f, "Mono"}, {0.26f, "Separate"}, {0.5f, "Separate"}, {0.74f, "Separate"}, {1.0f, "Linked"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    const std::string_view one[] = {row.shows};
    // The same picture as a one-label field showing that label at its first position.
    EXPECT_TRUE(same(drawn(MODES, row.value, 3), drawn(one, 0.0f, 1)));
    EXPECT_FALSE(same(drawn(MODES, row.value, 3), frame_only));
  }
  EXPECT_TRUE(same(drawn(MODES, 1.0f, 5), frame_only)) << "position 4 has no label";
}

TEST(DropDownField, ALongLabelStopsShortOfTheChevron) {
  const core::Image with_label = drawn(LONG, 0.0f, 1);
  const core::Image frame_only = drawn(LONG, NAN, 1);
  // The chevron's end is the last min(h, 16) = 16 units: pixels 2 * (105 - 16) = 178 on.
  bool text_drawn = false;
  for (uint32_t y = 0; y < with_label.height(); ++y) {
    for (uint32_t x = 0; x < with_label.width(); ++x) {
      if (with_label.at(x, y) == frame_only.at(x, y)) continue;
      text_drawn = true;
      ASSERT_LT(x, 178u) << "at " << x << ", " << y;
    }
  }
  EXPECT_TRUE(text_drawn);
}

}  // namespace
}  // namespace orvane::editor
