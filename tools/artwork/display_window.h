#pragma once
// The liquid-crystal window behind the display control: the editor fills the control's
// rectangle with the window's lightest shade and draws its curve there, so the printed
// glass around it must be that very shade for the two to read as one window.

#include "artwork/canvas.h"
#include "artwork/geometry.h"

namespace ostrel::art {

/// How far the bezel reaches beyond the control's rectangle.
inline constexpr double DISPLAY_BEZEL_REACH = 6.5;

/// The glass and its dark bezel around `window`.
void draw_display_window(const Canvas& canvas, const Box& window);

}  // namespace ostrel::art
