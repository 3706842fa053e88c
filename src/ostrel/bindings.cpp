#include "ostrel/bindings.h"

#include <array>

#include "base/fatal.h"
#include "binding/dimmed.h"
#include "binding/param_knob.h"
#include "binding/param_selector.h"
#include "binding/param_toggle.h"
#include "binding/unbound.h"
#include "ostrel/faceplate.h"
#include "ostrel/params.h"

namespace ostrel {
namespace {

using faceplate::ControlSlot;
using orvane::binding::Binding;
using orvane::binding::Dimmed;
using orvane::binding::ParamKnob;
using orvane::binding::ParamSelector;
using orvane::binding::ParamToggle;
using orvane::binding::Unbound;

// One binding per control, addressed by slot so that the list cannot fall out of order.
class Slots {
 public:
  std::unique_ptr<Binding>& operator[](ControlSlot slot) { return list_[faceplate::id(slot)]; }

  // Moves the bindings out and leaves the slots null, so it can be called only once per table.
  std::vector<std::unique_ptr<Binding>> take() {
    std::vector<std::unique_ptr<Binding>> list;
    list.reserve(list_.size());
    for (auto& binding : list_) {
      if (!binding) orvane::base::fatal("a faceplate control has no binding: fill every ControlSlot in bindings()");
      list.push_back(std::move(binding));
    }
    return list;
  }

 private:
  // Sized from CONTROLS, so a control added there gets a null slot that take() reports until
  // bindings() fills it.
  std::array<std::unique_ptr<Binding>, faceplate::CONTROLS.size()> list_;
};

ParamKnob knob(Param param) { return ParamKnob(index(param), KNOB_SPAN, KNOB_FINE, KNOB_WHEEL_STEP); }

// A binding drawn dimmed while `when` holds; it names Auto Gain too, so that toggling
// Auto Gain redraws it.
template <class Inner>
std::unique_ptr<Binding> dimmed(Param param, Inner inner, bool (*when)(const orvane::model::Model&)) {
  return std::make_unique<Dimmed>(std::vector<uint32_t>{index(param), index(Param::AutoGain)}, std::move(inner), when);
}

}  // namespace

bool auto_on(const orvane::model::Model& model) { return model.value(index(Param::AutoGain)) >= 0.5f; }

bool auto_off(const orvane::model::Model& model) { return model.value(index(Param::AutoGain)) < 0.5f; }

std::vector<std::unique_ptr<Binding>> bindings() {
  Slots slots;
  slots[ControlSlot::Gain] = dimmed(Param::Gain, knob(Param::Gain), auto_on);
  slots[ControlSlot::Decay] = dimmed(Param::Decay, knob(Param::Decay), auto_off);
  slots[ControlSlot::Gamma] = std::make_unique<ParamKnob>(knob(Param::Gamma));
  slots[ControlSlot::BitDepth] = std::make_unique<ParamKnob>(knob(Param::BitDepth));
  slots[ControlSlot::Smoothing] = std::make_unique<ParamKnob>(knob(Param::Smoothing));
  slots[ControlSlot::Mix] = std::make_unique<ParamKnob>(knob(Param::Mix));
  slots[ControlSlot::AutoGain] = std::make_unique<ParamToggle>(index(Param::AutoGain));
  slots[ControlSlot::Detect] = dimmed(Param::Detect, ParamToggle(index(Param::Detect)), auto_off);
  slots[ControlSlot::CrushMode] = std::make_unique<ParamToggle>(index(Param::CrushMode));
  slots[ControlSlot::Stereo] = std::make_unique<ParamSelector>(index(Param::Stereo));
  slots[ControlSlot::Display] = std::make_unique<Unbound>();
  return slots.take();
}

}  // namespace ostrel
