#pragma once
// The lit button drawn from primitives: a rounded square inset from the control's edges,
// orange when on. Buttons and radio buttons without a skin share it.

#include "core/colour.h"
#include "core/widget.h"

namespace orvane::core {

/// A button or radio button without a skin.
class Lamp final : public Widget {
 public:
  /// The lamp's palette.
  struct Colours {
    Rgba off;
    /// Off while hovered or pressed.
    Rgba off_hot;
    Rgba on;
  };

  /// The house palette: grey off, lighter grey when hot, orange on.
  static constexpr Colours COLOURS{Rgba::of(70, 70, 76), Rgba::of(88, 88, 96), Rgba::of(255, 154, 46)};

  /// A lamp painted in `colours`.
  explicit Lamp(const Colours& colours = COLOURS) : colours(colours) {}

  /// Paints the lamp on from value 0.5 up, else off (lighter while hot).
  void draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) override;

  /// What the lamp is painted in.
  Colours colours;
};

}  // namespace orvane::core
