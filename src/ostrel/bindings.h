#pragma once
// What each faceplate control drives: six knobs, three toggles, the Stereo lever and the
// curve display. Three controls fade with Auto Gain: the Gain knob while it is on, the
// Decay knob and the Detect switch while it is off, because only then do they act.

#include <memory>
#include <vector>

#include "binding/binding.h"
#include "model/model.h"

namespace ostrel {

/// True while Auto Gain is on; the manual Gain knob then has no effect.
bool auto_on(const orvane::model::Model& model);
/// True while Auto Gain is off; the detector's Decay and Detect then have no effect.
bool auto_off(const orvane::model::Model& model);

/// Logical units of vertical drag that sweep a knob's whole range.
inline constexpr float KNOB_SPAN = 200.0f;
/// How much slower a knob moves with shift held.
inline constexpr float KNOB_FINE = 0.1f;
/// Normalised change per wheel unit.
inline constexpr float KNOB_WHEEL_STEP = 0.01f;

/// One fresh binding per faceplate control, in control-id order.
std::vector<std::unique_ptr<orvane::binding::Binding>> bindings();

}  // namespace ostrel
