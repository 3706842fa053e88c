#include "binding/dimmed.h"

namespace orvane::binding {

void Dimmed::on_event(const core::ControlEvent& event, model::Edit& edit, ViewRequests& requests) {
  binding().on_event(event, edit, requests);
}

core::ControlState Dimmed::display(const model::Model& model) const {
  core::ControlState state = binding().display(model);
  state.dimmed = predicate && predicate(model);
  return state;
}

std::expected<void, std::string> Dimmed::attach(const core::Control& control,
                                                std::span<const model::ParamSpec> table) {
  return binding().attach(control, table);
}

}  // namespace orvane::binding
