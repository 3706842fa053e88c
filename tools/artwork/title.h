#pragma once
// The maker's block at the left of the panel: the product's name, what it is, who made it.

#include "artwork/canvas.h"
#include "artwork/lettering.h"

namespace ostrel::art {

/// Prints the block between the panel's left edge and `right`.
void draw_title(const Canvas& canvas, const Lettering& lettering, double right);

}  // namespace ostrel::art
