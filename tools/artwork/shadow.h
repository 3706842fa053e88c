#pragma once
// Soft shadows and glows. Cairo has no blur, so the shape is rasterised into an alpha
// mask at the picture's own resolution, spread by a Gaussian and painted through: the
// softness is in logical units, so every density gets the same shadow, drawn afresh.

#include <cairo.h>

#include <functional>

#include "artwork/colour.h"

namespace ostrel::art {

/// A blurred copy of a shape, painted beneath what is drawn next.
struct Shadow {
  /// Displacement of the shadow from the shape, logical units.
  double dx = 0.0;
  double dy = 0.0;
  /// Standard deviation of the blur, logical units.
  double blur = 1.0;
  /// Black for shadows; a lamp's colour for a glow.
  Rgba colour = shade(0.5);
};

/// Paints the shape in logical units with whatever source and operation it likes; only
/// the coverage it leaves counts.
using Shape = std::function<void(cairo_t*)>;

/// Paints `shadow` of `shape` onto the context's target under its current transform.
void cast_shadow(cairo_t* cr, const Shape& shape, const Shadow& shadow);

}  // namespace ostrel::art
