#pragma once
// A fader or selector drawn from a skin. One layer is just the thumb, over a slot drawn
// from primitives. More layers bring the track (layer 0), optionally its lit version
// (layer 1), shown below the thumb's centre, and the thumb (the last layer). A four-layer
// skin carries its own dimmed thumb as layer 3 and shows no lit track while dimmed, so the
// compositor leaves its dimmed look alone.

#include "core/raster/skin_cache.h"
#include "core/widget.h"
#include "core/widgets/selector.h"

namespace orvane::core {

/// A vertical fader or stepped selector painted from the layers of a skin.
class SpriteFader final : public Widget {
 public:
  /// A fader drawing from `raster`; `stepped` for a selector, whose one-layer look draws
  /// ticks instead of a lit slot, in `colours`.
  SpriteFader(SharedSkinRaster raster, bool stepped, const Selector::Colours& colours = Selector::COLOURS)
      : raster_(std::move(raster)), colours_(colours), stepped_(stepped) {}

  /// Paints the track, the lit part below the thumb where the skin has one, and the thumb.
  void draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) override;
  /// True for a four-layer skin, which has its own dimmed thumb.
  bool draws_dimmed() const override;

 private:
  /// The one-layer look: a primitive slot in `colours_`, ticked when stepped.
  void draw_slot(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) const;

  SharedSkinRaster raster_;
  Selector::Colours colours_;
  bool stepped_;
};

}  // namespace orvane::core
