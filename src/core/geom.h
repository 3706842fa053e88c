#pragma once
// Logical geometry of an editor surface: one unit is one pixel of the 1x artwork, origin
// top-left, y downwards. Pixels appear only when a rectangle is converted at a scale, and
// that conversion always covers the logical rectangle completely so fractional scales
// never leave a sliver of a control unpainted.

#include <cstdint>

namespace orvane::core {

/// A position in logical units.
struct Point {
  float x = 0.0f;
  float y = 0.0f;

  friend constexpr bool operator==(Point, Point) = default;
};

/// A movement in logical units (pointer travel) or in lines (wheel).
struct Delta {
  float dx = 0.0f;
  float dy = 0.0f;

  friend constexpr bool operator==(Delta, Delta) = default;
};

/// A logical width and height.
struct Size {
  float w = 0.0f;
  float h = 0.0f;

  friend constexpr bool operator==(Size, Size) = default;
};

/// An integer rectangle on a pixel grid: damage, regions and page-group crops.
struct PixelRect {
  int32_t x = 0;
  int32_t y = 0;
  uint32_t w = 0;
  uint32_t h = 0;

  friend constexpr bool operator==(PixelRect, PixelRect) = default;
};

/// Float to i32 the way every logical-to-pixel step needs it: NaN is 0, out of range clamps.
int32_t saturate_i32(float value) noexcept;
/// `value` rounded to the nearest integer, halves away from zero, then as `saturate_i32`.
int32_t round_i32(float value) noexcept;

/// A rectangle in logical units, half-open on its right and bottom edges.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;

  /// True when the point lies inside; a point on the right or bottom edge is outside.
  constexpr bool contains(float px, float py) const noexcept {
    return x <= px && px < x + w && y <= py && py < y + h;
  }

  /// The smallest pixel rectangle covering this one scaled by `scale`.
  PixelRect to_physical(float scale) const noexcept;

  friend constexpr bool operator==(Rect, Rect) = default;
};

}  // namespace orvane::core
