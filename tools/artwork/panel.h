#pragma once
// The bare front panel: brushed, anodised blue-grey aluminium with a bevelled edge, the
// engraved rules that divide it into sections, and the screws that hold it.

#include "artwork/canvas.h"
#include "artwork/geometry.h"

namespace ostrel::art {

/// Fills the whole canvas with the panel's metal.
void draw_panel_ground(const Canvas& canvas);
/// An engraved vertical rule at `x` from `top` to `bottom`.
void draw_rule(const Canvas& canvas, double x, double top, double bottom);
/// A Phillips screw head centred at `at`, its cross turned by `degrees`.
void draw_screw(const Canvas& canvas, Point at, double degrees);

}  // namespace ostrel::art
