#include "binding/unbound.h"

#include <fmt/format.h>

namespace orvane::binding {

void Unbound::on_event(const core::ControlEvent& event, model::Edit& edit, ViewRequests&) {
  (void)event;
  (void)edit;
}

core::ControlState Unbound::display(const model::Model& model) const {
  (void)model;
  return {};
}

std::expected<void, std::string> Unbound::attach(const core::Control& control,
                                                 std::span<const model::ParamSpec> table) {
  (void)table;
  using Tag = core::ControlKind::Tag;
  const Tag tag = control.kind.tag;
  if (tag == Tag::Scope || tag == Tag::Meter || tag == Tag::Canvas) {
    return {};
  }
  return std::unexpected(fmt::format(
      "is a {0} but is bound with Unbound, which binds only display controls (scope, meter, "
      "canvas). Use the {0}'s own binding",
      control.kind.name()));
}

}  // namespace orvane::binding
