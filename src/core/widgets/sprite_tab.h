#pragma once
// A page tab drawn from a skin: an unselected and a selected image, and with four layers
// each of them also with its lamp lit, for tabs that carry an on/off value.

#include <cstddef>

#include "core/raster/skin_cache.h"
#include "core/widget.h"

namespace orvane::core {

/// A tab painted from one layer per look.
class SpriteTab final : public Widget {
 public:
  /// A tab drawing from `raster`.
  explicit SpriteTab(SharedSkinRaster raster) : raster_(std::move(raster)) {}

  /// Paints the layer for whether the tab's page is shown and, with four layers, its value.
  void draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) override;

  /// The layer shown by a skin of `layers` layers for a tab that is `selected` with value `v`.
  static size_t look(bool selected, float v, size_t layers);

 private:
  SharedSkinRaster raster_;
};

}  // namespace orvane::core
