#include "editor/ui/dropdown_field.h"

#include <algorithm>
#include <cmath>

#include "core/widgets/field.h"
#include "editor/ui/drawing.h"
#include "editor/ui/theme.h"

namespace orvane::editor {
namespace {

// Where the label starts inside the frame.
constexpr float LABEL_INSET = 6.0f;
// The widest the chevron's end of the frame gets.
constexpr float CHEVRON_ROOM = 16.0f;

// The panel colour under the hover wash, in the integer arithmetic that keeps it exact.
ThemeColour washed(ThemeColour panel, ThemeColour hover) {
  const auto mix = [&](uint8_t under, uint8_t over) {
    return static_cast<uint8_t>((under * (255 - hover.a) + over * hover.a + 127) / 255);
  };
  return {mix(panel.r, hover.r), mix(panel.g, hover.g), mix(panel.b, hover.b), panel.a};
}

}  // namespace

std::span<const std::string_view> dropdown_labels(const model::ParamSpec& param_spec) {
  if (param_spec.kind.tag == model::ParamKind::Tag::Continuous) return {};
  return param_spec.labels();
}

void DropDownField::draw(const core::Pixels& target, const core::Rect& rect, const core::Transform& transform,
                         const core::ControlState& state) {
  const Theme& theme = current_theme();
  core::Field(core::Field::Colours{theme.panel.rgba(), washed(theme.panel, theme.hover).rgba(), theme.line.rgba(),
                                   theme.text.rgba()})
      .draw(target, rect, transform, state);

  // Step 1: the position nearest the value.
  const float n = static_cast<float>(std::max(static_cast<int>(state.steps) - 1, 0));
  const float v = std::clamp(state.value, 0.0f, 1.0f);
  const float index = std::round(v * n);
  // Step 2: its label, when it has one.
  if (!(index >= 0.0f && index < static_cast<float>(labels.size()))) return;
  const core::Rect room{rect.x, rect.y, rect.w - std::min(rect.h, CHEVRON_ROOM), rect.h};
  label(lettering, target, labels[static_cast<size_t>(index)], room, rect.x + LABEL_INSET, theme.text.rgba(),
        transform);
}

}  // namespace orvane::editor
