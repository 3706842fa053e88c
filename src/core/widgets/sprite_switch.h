#pragma once
// A switch or button drawn from a skin: one whole image per position. Two-layer skins
// (a key off and lit, a lever down and up) flip at the middle of the value range; skins
// with more layers show the position nearest the value.

#include <cstddef>

#include "core/raster/skin_cache.h"
#include "core/widget.h"

namespace orvane::core {

/// A toggle, button or radio painted from one layer per position.
class SpriteSwitch final : public Widget {
 public:
  /// A switch drawing from `raster`.
  explicit SpriteSwitch(SharedSkinRaster raster) : raster_(std::move(raster)) {}

  /// Paints the layer of the position the value selects.
  void draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) override;

  /// The layer shown at value `v` in 0..1 by a skin of `layers` layers.
  static size_t position(float v, size_t layers);

 private:
  SharedSkinRaster raster_;
};

}  // namespace orvane::core
