#pragma once
// The stepped fader drawn from primitives: the fader's slot without a fill, one pair of
// tick bars beside the slot per position, and the fader's thumb on top.

#include "core/colour.h"
#include "core/widget.h"

namespace orvane::core {

/// A stepped fader (an option selector) without a skin.
class Selector final : public Widget {
 public:
  /// The selector's palette; sprite faders with a single thumb layer keep one too.
  struct Colours {
    Rgba slot;
    /// The grip while pressed.
    Rgba accent;
    Rgba thumb;
    /// The thumb while hovered or pressed.
    Rgba thumb_hot;
    Rgba grip;
    Rgba ticks;
  };

  /// The house palette: grey slot, orange accent, dark thumb, light grip, grey ticks.
  static constexpr Colours COLOURS{
      Rgba::of(70, 70, 74), Rgba::of(255, 154, 46), Rgba::of(58, 58, 64),
      Rgba::of(74, 74, 82), Rgba::of(236, 236, 236), Rgba::of(150, 150, 158),
  };

  /// A selector painted in `colours`.
  explicit Selector(const Colours& colours = COLOURS) : colours(colours) {}

  /// Paints the slot and its ticks, then the thumb and its grip at the value.
  void draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) override;

  /// Paints the slot of a selector in `rect` with one tick per step of `state` (two when
  /// it has fewer than three), from the bottom of the travel to its top; sprite faders
  /// with a single thumb layer draw their stepped track so.
  static void draw_slot(const Pixels& target, const Rect& rect, const Transform& transform,
                        const ControlState& state, const Colours& colours);

  /// What the selector is painted in.
  Colours colours;
};

}  // namespace orvane::core
