#include "binding/controller.h"

#include <cmath>

#include <fmt/format.h>

#include "base/fatal.h"

namespace orvane::binding {

std::string svg_id(const core::Control& control) {
  if (control.kind.tag == core::ControlKind::Tag::Radio) {
    return fmt::format("radio.{}.{}", control.kind.group, control.kind.index);
  }
  return fmt::format("{}.{}", control.kind.name(), control.name);
}

Controller::Controller(std::vector<std::unique_ptr<Binding>> bindings)
    : bindings_(std::move(bindings)) {
  for (const auto& binding : bindings_) {
    if (!binding) {
      base::fatal("a Controller binding is null; give every control a binding (Unbound for display-only ones)");
    }
  }
}

size_t Controller::checked(core::ControlId control) const {
  if (control >= bindings_.size()) {
    base::fatal(fmt::format("control id {} has no binding; the controller holds {} (one per control)",
                      control, bindings_.size()));
  }
  return control;
}

void Controller::attach(const core::Layout& layout, std::span<const model::ParamSpec> table) {
  if (layout.controls.size() != bindings_.size()) {
    base::fatal("one binding per control is required");
  }
  for (const core::Control& control : layout.controls) {
    Binding& binding = *bindings_[checked(control.id)];
    for (const uint32_t index : binding.params()) {
      if (const auto param_spec = spec_of(table, index); !param_spec) {
        base::fatal(fmt::format("control \"{}\" {}", svg_id(control), param_spec.error()));
      }
    }
    if (const auto fits = binding.attach(control, table); !fits) {
      base::fatal(fmt::format("control \"{}\" {}", svg_id(control), fits.error()));
    }
  }
}

void Controller::handle_control(model::Model& model, core::ControlId control,
                                const core::ControlEvent& event) {
  Binding& target = *bindings_[checked(control)];
  model::Edit edit = model.edit(model::EditOrigin::Editor);
  target.on_event(event, edit, requests_);
}

void Controller::handle_host(model::Model& model, const HostEvent& event) {
  model::Edit edit = model.edit(model::EditOrigin::Host);
  if (const auto* one = std::get_if<HostValue>(&event)) {
    edit.set(one->index, one->value);
    return;
  }
  const auto& set = std::get<HostSet>(event);
  const std::span<const model::ParamSpec> table = model.params();
  // Step 1: every parameter starts from its default; valid pairs replace it, later ones win.
  std::vector<float> values(table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    values[i] = table[i].default_value;
  }
  for (const HostValue& pair : set.pairs) {
    if (pair.index < table.size() && std::isfinite(pair.value)) {
      values[pair.index] = pair.value;
    }
  }
  // Step 2: apply in table order.
  for (uint32_t i = 0; i < values.size(); ++i) {
    edit.set(i, values[i]);
  }
  // Step 3: the host replaced the project, so earlier history no longer applies to it.
  model.history().clear();
  // Step 4: a gesture in progress must not later record a change from a replaced value.
  model.restart_gestures();
}

}  // namespace orvane::binding
