#pragma once
// The binding of a control that shows something other than a parameter (a scope, a meter,
// a product's own drawing): it edits nothing and reads nothing.

#include "binding/binding.h"

namespace orvane::binding {

/// Binds a display-only control.
class Unbound : public Binding {
 public:
  /// Ignores every event.
  void on_event(const core::ControlEvent& event, model::Edit& edit, ViewRequests& requests) override;
  /// All zero: the control's widget draws from elsewhere.
  core::ControlState display(const model::Model& model) const override;
  /// None.
  std::span<const uint32_t> params() const override { return {}; }
  /// Wants a scope, meter or canvas.
  std::expected<void, std::string> attach(const core::Control& control,
                                          std::span<const model::ParamSpec> table) override;
};

}  // namespace orvane::binding
