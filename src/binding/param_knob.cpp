#include "binding/param_knob.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace orvane::binding {
namespace {

using core::ControlEvent;

}  // namespace

std::expected<void, std::string> ParamKnob::attach(const core::Control& control,
                                                   std::span<const model::ParamSpec> table) {
  const auto param_spec = spec_of(table, param);
  if (!param_spec) {
    return std::unexpected(param_spec.error());
  }
  if (auto fits = control_is("ParamKnob", control, core::ControlKind::of(core::ControlKind::Tag::Knob));
      !fits) {
    return fits;
  }
  switch ((*param_spec)->kind.tag) {
    case model::ParamKind::Tag::Continuous:
      return {};
    case model::ParamKind::Tag::Stepped:
      steps = static_cast<uint16_t>(
          std::min<size_t>((*param_spec)->labels().size(), std::numeric_limits<uint16_t>::max()));
      return {};
    case model::ParamKind::Tag::Toggle:
      break;
  }
  return std::unexpected(fmt::format(
      "uses {0} on param \"{1}\", which is discrete ({2}). {0} needs a continuous param; use a "
      "selector, toggle or radio control for discrete ones",
      "ParamKnob", (*param_spec)->name, "a toggle"));
}

void ParamKnob::on_event(const ControlEvent& event, model::Edit& edit, ViewRequests&) {
  const model::ParamSpec& param_spec = edit.model().param_spec(param);
  const float current = edit.model().value(param);
  if (const auto* click = event.as<ControlEvent::Click>()) {
    if (click->count >= 2 || click->modifiers.command) {
      edit.reset(param);
    }
  } else if (event.as<ControlEvent::DragStart>()) {
    edit.begin(param);
    dragging = true;
    drag_position = param_spec.normalize(current);
  } else if (const auto* drag = event.as<ControlEvent::Drag>()) {
    if (!dragging) {
      return;
    }
    const float scale = drag->modifiers.shift ? fine : 1.0f;
    const float moved = drag_position - drag->delta.dy / span * scale;
    // Clamping on every event makes a drag back from beyond the end move the value at once.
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
    if (dy == 0.0f || std::isnan(dy)) {
      return;
    }
    edit.begin(param);
    if (steps < 2) {
      const float scale = wheel->modifiers.shift ? fine : 1.0f;
      edit.set_normalized(param, param_spec.normalize(current) + scale * dy * wheel_step);
    } else {
      // A stepped knob moves one position per wheel event whatever the wheel's resolution.
      edit.set(param, current + (dy > 0.0f ? 1.0f : -1.0f));
    }
    edit.end(param);
  }
}

core::ControlState ParamKnob::display(const model::Model& model) const {
  const model::ParamSpec& param_spec = model.param_spec(param);
  core::ControlState state;
  state.value = param_spec.normalize(model.value(param));
  state.steps = steps;
  if (steps == 0 && param_spec.taper.tag == model::Taper::Tag::Bipolar) {
    state.origin = 0.5f;
  }
  return state;
}

}  // namespace orvane::binding
