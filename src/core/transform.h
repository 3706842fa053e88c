#pragma once
// The affine map from logical units to a target's pixels that every draw call receives.
// Widgets build their paths in logical units and let it place them, so their look does
// not depend on the scale.

#include <cmath>

#include "core/geom.h"

namespace orvane::core {

/// (x, y) maps to (sx·x + kx·y + tx, ky·x + sy·y + ty).
struct Transform {
  float sx = 1.0f;
  float ky = 0.0f;
  float kx = 0.0f;
  float sy = 1.0f;
  float tx = 0.0f;
  float ty = 0.0f;

  /// Uniform scaling by `scale`, then a shift by (tx, ty) pixels.
  static constexpr Transform scale_then_translate(float scale, float tx, float ty) {
    return {scale, 0.0f, 0.0f, scale, tx, ty};
  }
  /// Where the logical point lands.
  constexpr Point apply(Point p) const { return {sx * p.x + kx * p.y + tx, ky * p.x + sy * p.y + ty}; }
  /// The logical x nearest to `x` that lands on a pixel edge, for an unskewed transform.
  float pixel_edge_x(float x) const { return (std::round(sx * x + tx) - tx) / sx; }
  /// The logical y nearest to `y` that lands on a pixel edge, for an unskewed transform.
  float pixel_edge_y(float y) const { return (std::round(sy * y + ty) - ty) / sy; }
  /// Pixels per logical unit along x: the length of the first column, which equals the
  /// compositor's scale whatever the translation.
  float density() const { return std::sqrt(sx * sx + ky * ky); }

  friend constexpr bool operator==(const Transform&, const Transform&) = default;
};

}  // namespace orvane::core
