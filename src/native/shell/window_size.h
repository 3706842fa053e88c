#pragma once
// The editor window's size in device pixels. The sizes the host is told, the window the
// display makes and the frame the editor draws into all follow this one rule, so they
// agree, and a scale whose window X11 or Cairo could not hold is refused before anything
// is sized or allocated for it.

#include <cstdint>

#include "core/geom.h"

namespace orvane::native {

/// The longest side of an editor window and of its frame, in device pixels: X11 keeps
/// window sizes and positions in 16 signed bits, and Cairo makes no larger image.
inline constexpr uint32_t MAX_WINDOW_SIDE = 32767;

/// `logical` units at `scale` in whole device pixels, rounded half away from zero and held
/// within 1..MAX_WINDOW_SIDE (a scale `scale_fits` accepted never needs the holding).
uint32_t window_pixels(float logical, double scale) noexcept;

/// True when an editor of `base` logical units at zoom 1 fits a window and a frame at
/// every zoom step at `scale`, so whatever size a host picks later can be made.
bool scale_fits(core::Size base, double scale) noexcept;

}  // namespace orvane::native
