#pragma once
// The rotary control drawn from primitives: a 270° track with the value arc over it, a
// round body and a pointer. Angles run clockwise from straight up, so value 0 sits at
// −135° (lower left) and value 1 at +135° (lower right).

#include <vector>

#include "core/colour.h"
#include "core/widget.h"

namespace orvane::core {

/// A knob without a skin.
class Knob final : public Widget {
 public:
  /// The knob's palette, in drawing order.
  struct Colours {
    Rgba track;
    Rgba value;
    Rgba body;
    /// The body while hovered or pressed.
    Rgba body_hot;
    Rgba pointer;
  };

  /// The house palette: grey track, orange value arc, dark body, light pointer.
  static constexpr Colours COLOURS{
      Rgba::of(70, 70, 74), Rgba::of(255, 154, 46), Rgba::of(38, 38, 42), Rgba::of(52, 52, 58),
      Rgba::of(236, 236, 236),
  };

  /// A knob painted in `colours`.
  explicit Knob(const Colours& colours = COLOURS) : colours(colours) {}

  /// Paints the track, the value arc from the origin, the body and the pointer.
  void draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) override;

  /// The arc around `centre` from angle `start` to `end` (degrees) as a polyline whose
  /// segments are about three pixels long at `density` pixels per unit, so arcs stay
  /// smooth when zoomed without costing thousands of points: the start point and then
  /// clamp(ceil(|end − start| · π/180 · density · radius / 3), 2, 512) more.
  static std::vector<Point> arc(Point centre, float radius, float start, float end, float density);

  /// What the knob is painted in.
  Colours colours;
};

}  // namespace orvane::core
