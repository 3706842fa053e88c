#pragma once
// The bat-handle lever switch drawn from primitives: a round base with a lever pointing up
// (on) or down (off); a three-position switch shows a dot for its middle position.

#include "core/colour.h"
#include "core/widget.h"

namespace orvane::core {

/// A toggle without a skin.
class Bat final : public Widget {
 public:
  /// The switch's palette, in drawing order.
  struct Colours {
    Rgba base;
    Rgba lever;
    /// The lever while pressed.
    Rgba lever_pressed;
  };

  /// The house palette: grey base, light lever, orange while pressed.
  static constexpr Colours COLOURS{Rgba::of(70, 70, 74), Rgba::of(236, 236, 236), Rgba::of(255, 154, 46)};

  /// A switch painted in `colours`.
  explicit Bat(const Colours& colours = COLOURS) : colours(colours) {}

  /// Paints the base, then the lever up, down or (three positions, middle) as a dot.
  void draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) override;

  /// What the switch is painted in.
  Colours colours;
};

}  // namespace orvane::core
