#pragma once
// The lever (toggle) switch: a chrome bat in a hex-nut bushing, thrown down, to the
// middle or up. Two-position switches use the down and up pictures, so they match the
// three-position one exactly.

#include "artwork/canvas.h"

namespace ostrel::art {

/// The switch's logical side.
inline constexpr double SWITCH_SIDE = 46.0;

/// Where the lever points.
enum class Throw { Down, Centre, Up };

/// The switch with its lever in position `at`.
void draw_lever_switch(const Canvas& canvas, Throw at);

}  // namespace ostrel::art
