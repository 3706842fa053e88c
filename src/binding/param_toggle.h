#pragma once
// A two-state switch or button on one toggle parameter: every click flips it.

#include <cstdint>

#include "binding/binding.h"

namespace orvane::binding {

/// Flips one toggle parameter per click.
class ParamToggle : public Binding {
 public:
  /// A toggle on parameter `param`.
  explicit ParamToggle(uint32_t param) : param(param) {}

  /// Every click flips the parameter; a double click flips twice.
  void on_event(const core::ControlEvent& event, model::Edit& edit, ViewRequests& requests) override;
  /// The toggle's position with two steps.
  core::ControlState display(const model::Model& model) const override;
  /// The one parameter it drives.
  std::span<const uint32_t> params() const override { return {&param, 1}; }
  /// Wants a toggle or button with a two-frame skin (if any) and a toggle parameter.
  std::expected<void, std::string> attach(const core::Control& control,
                                          std::span<const model::ParamSpec> table) override;

  uint32_t param = 0;
};

}  // namespace orvane::binding
