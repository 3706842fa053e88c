#include "binding/param_selector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/skin.h"

namespace orvane::binding {
namespace {

using core::ControlEvent;

}  // namespace

std::expected<void, std::string> ParamSelector::attach(const core::Control& control,
                                                       std::span<const model::ParamSpec> table) {
  const auto param_spec = spec_of(table, param);
  if (!param_spec) {
    return std::unexpected(param_spec.error());
  }
  const bool is_switch = control.kind.tag == core::ControlKind::Tag::Toggle;
  if (!is_switch) {
    if (auto fits = control_is("ParamSelector", control,
                               core::ControlKind::of(core::ControlKind::Tag::Selector));
        !fits) {
      return fits;
    }
  }
  if ((*param_spec)->kind.tag != model::ParamKind::Tag::Stepped) {
    return std::unexpected(fmt::format(
        "uses ParamSelector on param \"{}\", which is not stepped. Make it model::ParamSpec::stepped(..), "
        "or use a fader for a continuous param",
        (*param_spec)->name));
  }
  const size_t count = (*param_spec)->labels().size();
  if (is_switch && control.skin != nullptr && control.skin->frames() != count) {
    return std::unexpected(fmt::format(
        "is a toggle with skin \"{}\" of {} frames, but param \"{}\" has {} positions. Give the "
        "skin one frame per position, foot first (down, middle, up)",
        control.skin->name, control.skin->frames(), (*param_spec)->name, count));
  }
  positions = static_cast<uint16_t>(std::min<size_t>(count, std::numeric_limits<uint16_t>::max()));
  geometry = core::FaderGeometry::of(control.rect);
  has_geometry = true;
  return {};
}

void ParamSelector::on_event(const ControlEvent& event, model::Edit& edit, ViewRequests&) {
  const model::ParamSpec& param_spec = edit.model().param_spec(param);
  const float current = edit.model().value(param);
  if (const auto* press = event.as<ControlEvent::Press>()) {
    if (press->button != core::Button::left()) {
      return;
    }
    pressed = has_geometry;
    if (pressed) {
      press_value = geometry.value_at(press->position.y);
    }
  } else if (const auto* click = event.as<ControlEvent::Click>()) {
    if (click->modifiers.command) {
      pressed = false;
      edit.reset(param);
    } else if (pressed) {
      pressed = false;
      // The parameter's own rounding snaps the press to the nearest position.
      edit.begin(param);
      edit.set_normalized(param, press_value);
      edit.end(param);
    }
  } else if (event.as<ControlEvent::DragStart>()) {
    pressed = false;
    edit.begin(param);
    dragging = true;
    drag_position = param_spec.normalize(current);
  } else if (const auto* drag = event.as<ControlEvent::Drag>()) {
    if (!dragging || !has_geometry) {
      return;
    }
    const float moved = drag_position - drag->delta.dy / geometry.travel();
    if (!std::isnan(moved)) {
      drag_position = std::clamp(moved, 0.0f, 1.0f);
    }
    edit.set_normalized(param, drag_position);
  } else if (event.as<ControlEvent::DragEnd>()) {
    if (!dragging) {
      return;
    }
    dragging = false;
    edit.end(param);
  } else if (const auto* wheel = event.as<ControlEvent::Wheel>()) {
    const float dy = wheel->delta.dy;
    if (dy == 0.0f || std::isnan(dy) || positions < 2) {
      return;
    }
    const float step = (dy > 0.0f ? 1.0f : -1.0f) / static_cast<float>(positions - 1);
    edit.begin(param);
    edit.set_normalized(param, param_spec.normalize(current) + step);
    edit.end(param);
  }
}

core::ControlState ParamSelector::display(const model::Model& model) const {
  core::ControlState state;
  state.value = model.param_spec(param).normalize(model.value(param));
  state.steps = positions;
  return state;
}

}  // namespace orvane::binding
