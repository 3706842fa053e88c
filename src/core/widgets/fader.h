#pragma once
// The vertical fader drawn from primitives: a narrow slot lit orange below the value, and
// a thumb with a grip line sliding along the travel that FaderGeometry describes.

#include "core/colour.h"
#include "core/widget.h"

namespace orvane::core {

class Canvas;

/// A continuous fader without a skin.
class Fader final : public Widget {
 public:
  /// The fader's palette, in drawing order.
  struct Colours {
    Rgba slot;
    /// The lit part of the slot, and the grip while pressed.
    Rgba value;
    Rgba thumb;
    /// The thumb while hovered or pressed.
    Rgba thumb_hot;
    Rgba grip;
  };

  /// The house palette: grey slot, orange fill, dark thumb, light grip.
  static constexpr Colours COLOURS{
      Rgba::of(70, 70, 74), Rgba::of(255, 154, 46), Rgba::of(58, 58, 64), Rgba::of(74, 74, 82),
      Rgba::of(236, 236, 236),
  };

  /// A fader painted in `colours`.
  explicit Fader(const Colours& colours = COLOURS) : colours(colours) {}

  /// Paints the slot with its value fill, then the thumb and its grip at the value.
  void draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) override;

  /// Paints the slot of a fader in `rect`, lit in the value colour from the bottom of the
  /// travel up to the value; sprite faders with a single thumb layer draw their track so.
  static void draw_slot(const Pixels& target, const Rect& rect, const Transform& transform,
                        const ControlState& state, const Colours& colours);

  /// Paints a thumb at `value` in `thumb` with its grip line in `grip`; selectors share it.
  static void draw_thumb(Canvas& canvas, const Rect& rect, float value, const Rgba& thumb, const Rgba& grip);

  /// What the fader is painted in.
  Colours colours;
};

}  // namespace orvane::core
