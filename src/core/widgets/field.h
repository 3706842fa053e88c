#pragma once
// The frame of a dropdown or preset name: a dark rounded box with a one-pixel outline and
// a chevron at its right end. The text inside belongs to the editor's own text widget.

#include "core/colour.h"
#include "core/widget.h"

namespace orvane::core {

/// A dropdown or preset field's frame.
class Field final : public Widget {
 public:
  /// The field's palette, in drawing order.
  struct Colours {
    Rgba background;
    /// The background while hovered or pressed.
    Rgba background_hot;
    Rgba outline;
    Rgba chevron;
  };

  /// The house palette: near-black box, a faint light outline, a light chevron.
  static constexpr Colours COLOURS{
      Rgba::of(24, 24, 27), Rgba::of(36, 36, 40), Rgba::of(220, 220, 220, 90), Rgba::of(237, 237, 237),
  };

  /// A field painted in `colours`.
  explicit Field(const Colours& colours = COLOURS) : colours(colours) {}

  /// Paints the box with its outline on the outermost device pixels, then the chevron.
  void draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) override;

  /// What the field is painted in.
  Colours colours;
};

}  // namespace orvane::core
