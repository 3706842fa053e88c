#pragma once
// A page tab drawn from primitives: a rounded box, lighter for the page shown, with a
// small round lamp at its right end that lights when its value is on.

#include "core/colour.h"
#include "core/widget.h"

namespace orvane::core {

/// A tab without a skin.
class Tab final : public Widget {
 public:
  /// The tab's palette.
  struct Colours {
    Rgba background;
    /// The background of the tab whose page is shown.
    Rgba background_selected;
    Rgba outline;
    Rgba lamp_off;
    Rgba lamp_on;
  };

  /// The house palette: near-black, lighter when selected, faint outline, orange lamp.
  static constexpr Colours COLOURS{
      Rgba::of(24, 24, 27), Rgba::of(58, 58, 64), Rgba::of(220, 220, 220, 90), Rgba::of(70, 70, 76),
      Rgba::of(255, 154, 46),
  };

  /// A tab painted in `colours`.
  explicit Tab(const Colours& colours = COLOURS) : colours(colours) {}

  /// Paints the box (lighter when its page is shown) with its outline, then the lamp.
  void draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) override;

  /// What the tab is painted in.
  Colours colours;
};

}  // namespace orvane::core
