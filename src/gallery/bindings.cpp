#include "gallery/bindings.h"

#include <array>

#include "base/fatal.h"
#include "binding/param_knob.h"
#include "binding/param_selector.h"
#include "binding/param_toggle.h"
#include "binding/unbound.h"
#include "binding/view_request.h"
#include "gallery/layout.h"
#include "gallery/params.h"

namespace gallery {
namespace {

using orvane::core::ControlEvent;
using orvane::binding::Binding;
using orvane::model::Edit;
using orvane::model::Model;
using orvane::model::ParamSpec;
using orvane::binding::ViewRequest;
using orvane::binding::ViewRequests;
using Kind = orvane::binding::ViewRequestKind;
using Tag = ControlKind::Tag;

// A vertical drag over the whole range, fine with Shift, one wheel notch a fiftieth.
constexpr float KNOB_SPAN = 200.0f;
constexpr float KNOB_FINE = 0.1f;
constexpr float WHEEL_STEP = 0.02f;

// A fader behaves as a knob dragged along its travel; the knob binding checks for a knob,
// so it is attached to the same control with the knob's kind.
class Fader final : public Binding {
 public:
  explicit Fader(uint32_t param) : knob_(param, KNOB_SPAN, KNOB_FINE, WHEEL_STEP) {}
  void on_event(const ControlEvent& event, Edit& edit, ViewRequests& requests) override {
    knob_.on_event(event, edit, requests);
  }
  orvane::core::ControlState display(const Model& model) const override { return knob_.display(model); }
  std::span<const uint32_t> params() const override { return knob_.params(); }
  std::expected<void, std::string> attach(const Control& control, std::span<const ParamSpec> table) override {
    if (auto is_fader = orvane::binding::control_is("Fader", control, ControlKind::of(Tag::Fader)); !is_fader) {
      return is_fader;
    }
    Control as_knob = control;
    as_knob.kind = ControlKind::of(Tag::Knob);
    // The whole range over the fader's travel, so the thumb follows the pointer.
    knob_.span = control.rect.h * 0.75f;
    return knob_.attach(as_knob, table);
  }

 private:
  orvane::binding::ParamKnob knob_;
};

// One radio of a group: a click selects its value.
class Radio final : public Binding {
 public:
  explicit Radio(uint32_t param) : param_(param) {}
  void on_event(const ControlEvent& event, Edit& edit, ViewRequests&) override {
    if (event.as<ControlEvent::Click>() == nullptr) return;
    edit.begin(param_);
    edit.set(param_, value_);
    edit.end(param_);
  }
  orvane::core::ControlState display(const Model& model) const override {
    orvane::core::ControlState state;
    state.value = model.value(param_) == value_ ? 1.0f : 0.0f;
    state.steps = 2;
    return state;
  }
  std::span<const uint32_t> params() const override { return {&param_, 1}; }
  std::expected<void, std::string> attach(const Control& control, std::span<const ParamSpec> table) override {
    if (control.kind.tag != Tag::Radio) return orvane::binding::control_is("Radio", control, ControlKind::radio(0, ""));
    if (auto found = orvane::binding::spec_of(table, param_); !found) return std::unexpected(found.error());
    value_ = control.kind.index;
    return {};
  }

 private:
  uint32_t param_;
  float value_ = 0.0f;
};

// A control whose click asks the view for something: a menu, a page, a preset action, a panel.
class Requester final : public Binding {
 public:
  Requester(Tag kind, ViewRequest request, std::optional<uint32_t> param = std::nullopt)
      : kind_(kind), request_(request), param_(param) {}
  void on_event(const ControlEvent& event, Edit&, ViewRequests& requests) override {
    if (event.as<ControlEvent::Click>() != nullptr) requests.push_back(request_);
  }
  orvane::core::ControlState display(const Model& model) const override {
    orvane::core::ControlState state;
    if (param_) {
      const ParamSpec& param = model.param_spec(*param_);
      state.value = param.normalize(model.value(*param_));
      state.steps = static_cast<uint16_t>(param.labels().size());
    }
    return state;
  }
  std::span<const uint32_t> params() const override {
    return param_ ? std::span<const uint32_t>(&*param_, 1) : std::span<const uint32_t>{};
  }
  std::expected<void, std::string> attach(const Control& control, std::span<const ParamSpec> table) override {
    if (control.kind.tag != kind_) return orvane::binding::control_is("Requester", control, ControlKind::of(kind_));
    if (param_) {
      if (auto found = orvane::binding::spec_of(table, *param_); !found) return std::unexpected(found.error());
    }
    request_.control = control.id;
    return {};
  }

 private:
  Tag kind_;
  ViewRequest request_;
  std::optional<uint32_t> param_;
};

// The direction matters to step_preset, where 0 goes with the previous button and 1 with the next;
// the other actions leave it at 0.
std::unique_ptr<Binding> action(Kind kind, uint8_t direction = 0) {
  return std::make_unique<Requester>(Tag::Action, ViewRequest{.kind = kind, .direction = direction});
}

}  // namespace

std::vector<std::unique_ptr<Binding>> bindings() {
  std::array<std::unique_ptr<Binding>, CONTROLS.size()> slots;
  const auto at = [&](Slot slot) -> std::unique_ptr<Binding>& { return slots[id(slot)]; };
  const ViewRequest show_tab{.kind = Kind::ShowTab};
  at(Slot::TabTrim) = std::make_unique<Requester>(Tag::Tab, show_tab);
  at(Slot::TabWidth) = std::make_unique<Requester>(Tag::Tab, show_tab);
  at(Slot::Preset) = std::make_unique<Requester>(Tag::Preset, ViewRequest{.kind = Kind::OpenBrowser});
  at(Slot::Previous) = action(Kind::StepPreset, 0);
  at(Slot::Next) = action(Kind::StepPreset, 1);
  at(Slot::Init) = action(Kind::Init);
  at(Slot::Randomise) = action(Kind::Randomise);
  at(Slot::Save) = action(Kind::Save);
  at(Slot::SaveAs) = action(Kind::SaveAs);
  at(Slot::Panel) = action(Kind::OpenControlPanel);
  at(Slot::Gain) = std::make_unique<Fader>(index(Param::Gain));
  at(Slot::Trim) = std::make_unique<orvane::binding::ParamKnob>(index(Param::Trim), KNOB_SPAN, KNOB_FINE, WHEEL_STEP);
  at(Slot::Width) = std::make_unique<orvane::binding::ParamKnob>(index(Param::Width), KNOB_SPAN, KNOB_FINE, WHEEL_STEP);
  at(Slot::Mode) = std::make_unique<orvane::binding::ParamSelector>(index(Param::Mode));
  for (const Slot radio : {Slot::Sine, Slot::Triangle, Slot::Square, Slot::Saw}) {
    at(radio) = std::make_unique<Radio>(index(Param::Shape));
  }
  at(Slot::Bypass) = std::make_unique<orvane::binding::ParamToggle>(index(Param::Bypass));
  at(Slot::Mute) = std::make_unique<orvane::binding::ParamToggle>(index(Param::Mute));
  const uint32_t colour = index(Param::Colour);
  at(Slot::Colour) = std::make_unique<Requester>(
      Tag::Dropdown, ViewRequest{.kind = Kind::OpenMenu, .param = colour}, colour);
  at(Slot::Meter) = std::make_unique<orvane::binding::Unbound>();
  at(Slot::Scope) = std::make_unique<orvane::binding::Unbound>();
  // Meter 1 reads the sound before Level, so one match lands on the target from any Level.
  at(Slot::Match) = std::make_unique<Requester>(
      Tag::Action, ViewRequest{.kind = Kind::MatchLevel, .param = index(Param::Level), .value = MATCH_TARGET, .meter = 1});

  std::vector<std::unique_ptr<Binding>> list;
  for (auto& binding : slots) {
    if (!binding) orvane::base::fatal("a gallery control has no binding: fill every Slot in bindings()");
    list.push_back(std::move(binding));
  }
  return list;
}

}  // namespace gallery
