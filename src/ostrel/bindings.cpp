#include "ostrel/bindings.h"

#include "model/dimmed.h"
#include "model/param_knob.h"
#include "model/param_selector.h"
#include "model/param_toggle.h"
#include "model/unbound.h"
#include "ostrel/faceplate.h"
#include "ostrel/params.h"

namespace ostrel {
namespace {

using orvane::model::Binding;
using orvane::model::Dimmed;
using orvane::model::ParamKnob;
using orvane::model::ParamSelector;
using orvane::model::ParamToggle;
using orvane::model::Unbound;

ParamKnob knob(ParamIndex param) { return ParamKnob(param, KNOB_SPAN, KNOB_FINE, KNOB_WHEEL_STEP); }

}  // namespace

bool auto_on(const orvane::model::Model& model) { return model.value(AUTO_GAIN) >= 0.5f; }

bool auto_off(const orvane::model::Model& model) { return model.value(AUTO_GAIN) < 0.5f; }

std::vector<std::unique_ptr<Binding>> bindings() {
  std::vector<std::unique_ptr<Binding>> list;
  list.reserve(faceplate::CONTROLS.size());
  list.push_back(std::make_unique<Dimmed>(std::vector<uint32_t>{GAIN, AUTO_GAIN}, knob(GAIN), auto_on));
  list.push_back(std::make_unique<Dimmed>(std::vector<uint32_t>{DECAY, AUTO_GAIN}, knob(DECAY), auto_off));
  list.push_back(std::make_unique<ParamKnob>(knob(GAMMA)));
  list.push_back(std::make_unique<ParamKnob>(knob(BIT_DEPTH)));
  list.push_back(std::make_unique<ParamKnob>(knob(SMOOTHING)));
  list.push_back(std::make_unique<ParamKnob>(knob(MIX)));
  list.push_back(std::make_unique<ParamToggle>(AUTO_GAIN));
  list.push_back(std::make_unique<Dimmed>(std::vector<uint32_t>{DETECT, AUTO_GAIN},
                                          ParamToggle(DETECT), auto_off));
  list.push_back(std::make_unique<ParamToggle>(CRUSH_MODE));
  list.push_back(std::make_unique<ParamSelector>(STEREO));
  list.push_back(std::make_unique<Unbound>());
  return list;
}

}  // namespace ostrel
