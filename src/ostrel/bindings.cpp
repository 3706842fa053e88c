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
  std::array<std::unique_ptr<Binding>, faceplate::CONTROLS.size()> list_;
};

ParamKnob knob(Param param) { return ParamKnob(index(param), KNOB_SPAN, KNOB_FINE, KNOB_WHEEL_STEP); }

// A binding drawn dimmed while `when` holds; it names Auto Gain too, so that toggling
// Auto Gain redraws it.
template <class Inner>
std::unique_ptr<Binding> dimmed(Param param, Inner inner, bool (*when)(const orvane::model::Model&)) {
  return std::make_unique<Dimmed>(std::vector<uint32_t>{index(param), index(Param::auto_gain)}, std::move(inner), when);
}

}  // namespace

bool auto_on(const orvane::model::Model& model) { return model.value(index(Param::auto_gain)) >= 0.5f; }

bool auto_off(const orvane::model::Model& model) { return model.value(index(Param::auto_gain)) < 0.5f; }

std::vector<std::unique_ptr<Binding>> bindings() {
  Slots slots;
  slots[ControlSlot::gain] = dimmed(Param::gain, knob(Param::gain), auto_on);
  slots[ControlSlot::decay] = dimmed(Param::decay, knob(Param::decay), auto_off);
  slots[ControlSlot::gamma] = std::make_unique<ParamKnob>(knob(Param::gamma));
  slots[ControlSlot::bit_depth] = std::make_unique<ParamKnob>(knob(Param::bit_depth));
  slots[ControlSlot::smoothing] = std::make_unique<ParamKnob>(knob(Param::smoothing));
  slots[ControlSlot::mix] = std::make_unique<ParamKnob>(knob(Param::mix));
  slots[ControlSlot::auto_gain] = std::make_unique<ParamToggle>(index(Param::auto_gain));
  slots[ControlSlot::detect] = dimmed(Param::detect, ParamToggle(index(Param::detect)), auto_off);
  slots[ControlSlot::crush_mode] = std::make_unique<ParamToggle>(index(Param::crush_mode));
  slots[ControlSlot::stereo] = std::make_unique<ParamSelector>(index(Param::stereo));
  slots[ControlSlot::display] = std::make_unique<Unbound>();
  return slots.take();
}

}  // namespace ostrel
