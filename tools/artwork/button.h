#pragma once
// The Auto Gain key: a square key in a dark collar with a lamp bar across its top.

#include "artwork/canvas.h"

namespace ostrel::art {

/// The key's logical side.
inline constexpr double BUTTON_SIDE = 30.0;

/// The key, its lamp dark when `lit` is false and glowing red when true.
void draw_button(const Canvas& canvas, bool lit);

}  // namespace ostrel::art
