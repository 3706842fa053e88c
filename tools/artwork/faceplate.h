#pragma once
// The faceplate: everything the editor shows behind its controls, printed once per
// density. The editor draws none of it itself.

#include "artwork/canvas.h"
#include "artwork/lettering.h"

namespace ostrel::art {

/// Draws the whole panel onto a canvas of the faceplate's size.
void draw_faceplate(const Canvas& canvas, const Lettering& lettering);

}  // namespace ostrel::art
