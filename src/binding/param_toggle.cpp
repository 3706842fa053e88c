#include "binding/param_toggle.h"

#include <cmath>

#include <fmt/format.h>

#include "core/skin.h"

namespace orvane::binding {

std::expected<void, std::string> ParamToggle::attach(const core::Control& control,
                                                     std::span<const model::ParamSpec> table) {
  const auto param_spec = spec_of(table, param);
  if (!param_spec) {
    return std::unexpected(param_spec.error());
  }
  using Tag = core::ControlKind::Tag;
  if (control.kind.tag != Tag::Toggle && control.kind.tag != Tag::Button) {
    return std::unexpected(fmt::format(
        "is a {0} but is bound with ParamToggle, which drives toggles and buttons. Use the {0}'s "
        "own binding",
        control.kind.name()));
  }
  if (control.skin != nullptr && control.skin->frames() != 2) {
    return std::unexpected(fmt::format(
        "has skin \"{0}\" of {1} frames, a {1}-way switch, but is bound with ParamToggle, which "
        "flips between two. Bind it with ParamSelector to a stepped param",
        control.skin->name, control.skin->frames()));
  }
  if ((*param_spec)->kind.tag != model::ParamKind::Tag::Toggle) {
    return std::unexpected(fmt::format(
        "uses ParamToggle on param \"{}\", which is not a toggle. Make it model::ParamSpec::toggle(..)",
        (*param_spec)->name));
  }
  return {};
}

void ParamToggle::on_event(const core::ControlEvent& event, model::Edit& edit, ViewRequests&) {
  if (!event.as<core::ControlEvent::Click>()) {
    return;
  }
  const float position = edit.model().param_spec(param).normalize(edit.model().value(param));
  const float on = position >= 0.5f ? 1.0f : 0.0f;
  edit.begin(param);
  edit.set_normalized(param, 1.0f - on);
  edit.end(param);
}

core::ControlState ParamToggle::display(const model::Model& model) const {
  core::ControlState state;
  state.value = model.param_spec(param).normalize(model.value(param));
  state.steps = 2;
  return state;
}

}  // namespace orvane::binding
