#pragma once
// What a host adds to a control without changing its value: a thin arc to where its
// modulation puts the value, and a small dot in the host's colour for a mapped or
// automated parameter. Drawn over any widget, inside the control's own rectangle, so a
// control's damage always covers them.

#include "core/control_state.h"
#include "core/geom.h"
#include "core/pixels.h"
#include "core/transform.h"

namespace orvane::core {

/// The degrees a rotary control sweeps from its lowest to its highest value.
inline constexpr float MARK_SWEEP = 270.0f;

/// Draws `state`'s indication dot for the control at `rect` and, on a rotary control, its
/// modulation arc; nothing when it has neither.
void draw_host_marks(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state,
                     bool rotary);

}  // namespace orvane::core
