#pragma once
// The printed scales around the knobs: a ring of ticks at the angles the pointer really
// takes for each value, labelled ones longer, their figures set just outside the
// control's rectangle so that no sprite ever covers them.

#include "artwork/canvas.h"
#include "artwork/lettering.h"

namespace ostrel::art {

/// Prints every knob's scale.
void draw_knob_scales(const Canvas& canvas, const Lettering& lettering);

}  // namespace ostrel::art
