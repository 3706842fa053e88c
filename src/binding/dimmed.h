#pragma once
// A knob or toggle drawn faded while a condition on the model holds, e.g. a manual gain
// knob while automatic gain is on. Dimming changes the look only: input still works.

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "binding/binding.h"
#include "binding/param_knob.h"
#include "binding/param_toggle.h"

namespace orvane::binding {

/// Wraps a knob or toggle binding and sets `dimmed` while `predicate` holds.
class Dimmed : public Binding {
 public:
  /// The bindings a condition may fade.
  using Inner = std::variant<ParamKnob, ParamToggle>;
  /// True means draw faded.
  using Predicate = std::function<bool(const model::Model&)>;

  /// Fades `inner` while `predicate` holds; `params` lists the inner binding's parameter
  /// and those the predicate reads, so a change of either refreshes the control.
  Dimmed(std::vector<uint32_t> params, Inner inner, Predicate predicate)
      : inner(std::move(inner)), predicate(std::move(predicate)), params_(std::move(params)) {}

  /// Passes the event to the wrapped binding.
  void on_event(const core::ControlEvent& event, model::Edit& edit, ViewRequests& requests) override;
  /// The wrapped binding's state, faded while the predicate holds.
  core::ControlState display(const model::Model& model) const override;
  /// The wrapped binding's parameter and those the predicate reads.
  std::span<const uint32_t> params() const override { return params_; }
  /// The wrapped binding's check.
  std::expected<void, std::string> attach(const core::Control& control,
                                          std::span<const model::ParamSpec> table) override;

  /// The wrapped binding.
  Inner inner;
  /// The condition for drawing faded.
  Predicate predicate;

 private:
  Binding& binding() { return std::visit([](Binding& b) -> Binding& { return b; }, inner); }
  const Binding& binding() const {
    return std::visit([](const Binding& b) -> const Binding& { return b; }, inner);
  }

  std::vector<uint32_t> params_;
};

}  // namespace orvane::binding
