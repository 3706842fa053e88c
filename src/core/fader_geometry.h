#pragma once
// The vertical travel of a fader-like control: a thumb of length t slides inside the
// control's rectangle, so the usable travel is the height minus the thumb. Switches that
// jump to the position under the pointer share the same mapping.

#include <algorithm>
#include <cmath>

#include "core/geom.h"

namespace orvane::core {

/// A control rectangle seen as a vertical fader track.
struct FaderGeometry {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  /// Thumb length: min(0.6 w, 0.25 h), and 0.25 h when 0.6 w is not a number.
  float t = 0.0f;

  static FaderGeometry of(const Rect& rect) {
    // fmin drops a NaN operand, which gives the 0.25 h fallback.
    return {rect.x, rect.y, rect.w, rect.h, std::fmin(0.6f * rect.w, 0.25f * rect.h)};
  }

  /// The travel length; at least one unit so tiny controls never divide by zero.
  float travel() const { return std::max(h - t, 1.0f); }

  /// The value under pointer height `pointer_y`: 1 at the top of the travel, 0 at its bottom.
  float value_at(float pointer_y) const {
    const float v = 1.0f - (pointer_y - (y + t / 2.0f)) / travel();
    return std::clamp(v, 0.0f, 1.0f);
  }
};

}  // namespace orvane::core
