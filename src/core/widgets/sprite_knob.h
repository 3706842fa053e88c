#pragma once
// A knob drawn from a skin. The product's knob is a knurled body under a pointer: the
// pointer layer turns with the value while the body stays upright and steps through its
// lighting frames, which repeat every `step` degrees, so the knurling seems to turn with it
// without any rotated body pixels. Skins without a step are either a body with a rotating
// pointer (one or two layers) or a film strip of whole-knob frames (three or more).

#include <cstddef>

#include "core/raster/skin_cache.h"
#include "core/widget.h"

namespace orvane::core {

/// A knob painted from the layers of a skin.
class SpriteKnob final : public Widget {
 public:
  /// A knob drawing from `raster`, turning `sweep` degrees over the value range, its body
  /// frames repeating every `step` degrees (0: no body frames).
  SpriteKnob(SharedSkinRaster raster, float sweep, float step)
      : raster_(std::move(raster)), sweep_(sweep), step_(step) {}

  /// Paints the layers the value selects, turned to the value's angle where they turn.
  void draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) override;

  /// The body layer shown at pointer angle `angle` for a skin of `layers` layers whose body
  /// frames repeat every `step` (> 0) degrees; layer 0 is the pointer, so frames start at 1.
  static size_t body_frame(float angle, float step, size_t layers);
  /// The frame of a film-strip skin of `layers` layers at value `v` in 0..1.
  static size_t film_frame(float v, size_t layers);

 private:
  SharedSkinRaster raster_;
  float sweep_;
  float step_;
};

}  // namespace orvane::core
