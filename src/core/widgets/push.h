#pragma once
// The hotspot of an action whose label is part of the faceplate: invisible at rest, a
// faint light veil while hovered and a stronger one while pressed.

#include "core/colour.h"
#include "core/widget.h"

namespace orvane::core {

/// An action control's feedback.
class Push final : public Widget {
 public:
  /// The veils over the faceplate.
  struct Colours {
    Rgba hover;
    Rgba pressed;
  };

  /// The house palette: translucent white, stronger while pressed.
  static constexpr Colours COLOURS{Rgba::of(255, 255, 255, 22), Rgba::of(255, 255, 255, 48)};

  /// A hotspot painted in `colours`.
  explicit Push(const Colours& colours = COLOURS) : colours(colours) {}

  /// Paints the pressed or hover veil; at rest it leaves the faceplate untouched.
  void draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) override;

  /// What the hotspot is painted in.
  Colours colours;
};

}  // namespace orvane::core
