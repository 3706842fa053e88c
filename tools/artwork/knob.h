#pragma once
// The knob sprite: a knurled body lit from the upper left, and a red pointer that the
// editor rotates over it. The body cannot rotate with the pointer (its lighting would turn
// too), so it comes as frames in which only the ridges move.

#include "artwork/canvas.h"

namespace ostrel::art {

/// The knob's logical side.
inline constexpr double KNOB_SIDE = 64.0;
/// Body frames, and the pointer rotation after which they repeat (one ridge pitch).
inline constexpr int KNOB_FRAMES = 6;
inline constexpr double KNOB_CYCLE_DEGREES = 15.0;

/// The pointer stroke, pointing straight up from the centre, on a transparent ground.
void draw_knob_pointer(const Canvas& canvas);
/// Body frame `frame` (1..KNOB_FRAMES): ridges turned (frame - 1) / KNOB_FRAMES of a pitch clockwise.
void draw_knob_body(const Canvas& canvas, int frame);

}  // namespace ostrel::art
