#pragma once
// A parameter with named values shown as a field on the faceplate: the toolkit's field
// frame in the current theme's colours, with the current value's name inside it. The field
// holds no value; it names whatever position the control's state says.

#include <span>
#include <string_view>

#include "core/widget.h"
#include "editor/ui/lettering.h"
#include "model/param.h"

namespace orvane::editor {

/// The value names a dropdown shows for a parameter: a stepped parameter's labels, a
/// toggle's pair (Off and On without its own), none for a continuous parameter.
std::span<const std::string_view> dropdown_labels(const model::ParamSpec& param_spec);

/// The faceplate widget of a dropdown control.
class DropDownField final : public core::Widget {
 public:
  /// A field naming positions with `labels`, a static list.
  DropDownField(std::span<const std::string_view> labels, Lettering lettering)
      : labels(labels), lettering(std::move(lettering)) {}

  /// The frame and chevron, then the label of the value's position, kept clear of the chevron.
  void draw(const core::Pixels& target, const core::Rect& rect, const core::Transform& transform,
            const core::ControlState& state) override;

  /// The value names, by position.
  std::span<const std::string_view> labels;
  /// Face and glyph cache.
  Lettering lettering;
};

}  // namespace orvane::editor
