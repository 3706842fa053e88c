#pragma once
// A knob on one continuous or stepped parameter: a vertical drag moves the value relative
// to where the drag started, shift makes it fine, a double click resets, the wheel nudges.

#include <cstdint>

#include "binding/binding.h"

namespace orvane::binding {

/// Drives one parameter from a knob control.
class ParamKnob : public Binding {
 public:
  /// A knob on `param` where a drag of `span` units covers the range; `fine` scales shift
  /// drags and wheel steps, `wheel_step` is the normalised change per wheel unit.
  ParamKnob(uint32_t param, float span, float fine, float wheel_step)
      : param(param), span(span), fine(fine), wheel_step(wheel_step) {}

  /// Relative drags (fine with shift), a reset on double or command click, wheel nudges.
  void on_event(const core::ControlEvent& event, model::Edit& edit, ViewRequests& requests) override;
  /// The knob's position, its arc origin (the middle when bipolar) and its steps.
  core::ControlState display(const model::Model& model) const override;
  /// The one parameter it drives.
  std::span<const uint32_t> params() const override { return {&param, 1}; }
  /// Wants a knob control and a continuous or stepped parameter; takes the step count.
  std::expected<void, std::string> attach(const core::Control& control,
                                          std::span<const model::ParamSpec> table) override;

  /// A drag gesture is open.
  bool dragging = false;
  /// The normalised position the drag is moving, kept within 0..1 on every event.
  float drag_position = 0.0f;
  uint32_t param = 0;
  /// Vertical drag distance in logical units that covers the whole normalised range.
  float span = 0.0f;
  /// Factor applied to drags and wheel steps while shift is held.
  float fine = 0.0f;
  /// Normalised change per wheel unit.
  float wheel_step = 0.0f;
  /// Positions of a stepped parameter; 0 for a continuous one (set by `attach`).
  uint16_t steps = 0;
};

}  // namespace orvane::binding
