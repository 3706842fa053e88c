#pragma once
// A stepped parameter on a selector or a multi-position lever switch: a click jumps to
// the position under the pointer, a drag slides along the control's height, the wheel
// moves one position per event.

#include <cstdint>

#include "binding/binding.h"
#include "core/fader_geometry.h"

namespace orvane::binding {

/// Drives one stepped parameter from a selector or a switch with one frame per position.
class ParamSelector : public Binding {
 public:
  /// A selector on parameter `param`.
  explicit ParamSelector(uint32_t param) : param(param) {}

  /// A click jumps to the position under the press, a drag slides, the wheel steps once.
  void on_event(const core::ControlEvent& event, model::Edit& edit, ViewRequests& requests) override;
  /// The selector's position with one step per position.
  core::ControlState display(const model::Model& model) const override;
  /// The one parameter it drives.
  std::span<const uint32_t> params() const override { return {&param, 1}; }
  /// Wants a selector, or a switch with one frame per position, and a stepped parameter.
  std::expected<void, std::string> attach(const core::Control& control,
                                          std::span<const model::ParamSpec> table) override;

  /// `attach` succeeded and `geometry` is valid.
  bool has_geometry = false;
  /// Where a press lands on the control's height.
  core::FaderGeometry geometry{};
  /// A drag gesture is open.
  bool dragging = false;
  /// The normalised position the drag is moving.
  float drag_position = 0.0f;
  /// A left press on the control has been recorded and awaits its click.
  bool pressed = false;
  /// The normalised value under that press.
  float press_value = 0.0f;
  uint32_t param = 0;
  /// The stepped parameter's label count (set by `attach`).
  uint16_t positions = 0;
};

}  // namespace orvane::binding
