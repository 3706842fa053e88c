#pragma once
// Positions around a centre, in the convention the editor rotates knobs by: degrees
// clockwise from straight up.

#include <cmath>
#include <numbers>

namespace ostrel::art {

/// A position in logical units.
struct Point {
  double x = 0.0;
  double y = 0.0;
};

/// Degrees to radians.
constexpr double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

/// The point `r` from `centre` in the direction `degrees` clockwise from straight up.
inline Point polar(Point centre, double r, double degrees) {
  const double a = radians(degrees);
  return {centre.x + r * std::sin(a), centre.y - r * std::cos(a)};
}

/// A logical rectangle; controls' rectangles come in this shape.
struct Box {
  double x = 0.0;
  double y = 0.0;
  double w = 0.0;
  double h = 0.0;

  constexpr double right() const { return x + w; }
  constexpr double bottom() const { return y + h; }
  constexpr Point centre() const { return {x + w / 2, y + h / 2}; }
  /// The same box grown by `d` on every side.
  constexpr Box grown(double d) const { return {x - d, y - d, w + 2 * d, h + 2 * d}; }
  /// True when the two boxes share some area.
  constexpr bool overlaps(const Box& o) const {
    return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
  }
};

}  // namespace ostrel::art
