#pragma once
// The images of a skin's layers, one raster per layer, shared by every control drawn with
// the skin. Sprite widgets draw whole layer images at the control's top-left corner: an
// image made for the drawing density is painted through the widget's transform scaled back
// by that density, so a 64 x 64 layer covers 64 x 64 logical units at any scale while its
// pixels land one to one on the target.

#include <cstddef>
#include <optional>
#include <vector>

#include "core/canvas.h"
#include "core/geom.h"
#include "core/pixels.h"
#include "core/raster/embedded_raster.h"
#include "core/skin.h"

namespace orvane::core {

/// Cached layer images of one skin, and how they are painted.
class SkinRaster {
 public:
  /// The rasters of every layer of `skin`, which must outlive this; transparent where a
  /// layer has no image.
  explicit SkinRaster(const Skin& skin);

  /// The skin drawn.
  const Skin& skin() const { return *skin_; }
  /// How many layers the skin has.
  size_t layer_count() const { return layers_.size(); }
  /// The density the layers were last asked to preload for; nothing before the first draw.
  std::optional<float> density() const { return density_; }

  /// Records `density` and, when it differs from the recorded one, asks every layer for it,
  /// so layers not drawn yet are on their way before they are needed.
  void prepare(float density);

  /// The image of layer `index` at `density`, valid until the next call for that layer.
  const Image& layer(size_t index, float density);
  /// Frees every layer's images made for another density than `density`.
  void drop_other_densities(float density);
  /// The bytes of every layer's cached images.
  size_t cached_bytes() const;

  /// Paints layer `index` with its top-left corner at `corner`, composited over the canvas.
  void draw(Canvas& canvas, size_t index, Point corner, float density);
  /// Paints layer `index` as `draw` does, turned by `degrees` clockwise about `centre`.
  void draw_rotated(Canvas& canvas, size_t index, Point corner, float density, float degrees, Point centre);
  /// Fills `area` with layer `index` laid down as `draw` would place it at `corner`: the part
  /// of the layer under `area`, and nothing outside the layer.
  void fill(Canvas& canvas, size_t index, Point corner, float density, const Rect& area);

 private:
  std::vector<EmbeddedRaster> layers_;
  std::optional<float> density_;
  const Skin* skin_;
};

}  // namespace orvane::core
