#pragma once
// An asset's image at any scale. The image is made from the variant whose density suits
// the scale best, resampled to exactly the pixel size the scale gives, and cached: two
// entries cover the editor's use, the current scale and the one just left while zooming.
//
// Assets of the stored kind take their bytes from the thread's asset Store. When the best
// variant's bytes are not there yet, the image is made from the next best (or the
// background colour), the key is asked for, and the image is marked provisional under the
// store's generation, so it is remade once the store has moved on.
//
// An editor that changes scale drops the entries of the other scales itself: a window
// shows one scale at a time, and a zoom-2 faceplate is as large as a frame.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/colour.h"
#include "core/pixels.h"
#include "core/raster_source.h"
#include "core/skin.h"

namespace orvane::core {

/// A RasterSource over one static asset.
class EmbeddedRaster final : public RasterSource {
 public:
  /// A raster over `asset` (which must outlive it), filled with `background` where the
  /// asset has no variant to draw.
  EmbeddedRaster(const Asset& asset, const Rgba& background) : asset_(&asset), background_(background) {}

  /// The asset's logical size.
  Size size() const override { return asset_->size; }
  /// The image at `scale`, decoded and resampled only when no usable cache entry exists.
  const Image& faceplate(float scale) override;
  void drop_other_scales(float scale) override;
  /// The scales cached, least recently used first.
  std::vector<float> cached_scales() const;
  size_t cached_bytes() const override;

  /// Asks the store ahead of time for the bytes the image at `scale` will be made from.
  void want(float scale) const;
  /// The part of the image last returned by `faceplate` that is not transparent, found once
  /// per image, so sprites are composited over that area only.
  PixelRect ink();
  /// True when the image last returned by `faceplate` waits for better bytes from the store.
  bool provisional() const { return !cache_.empty() && cache_.back().provisional; }
  /// The asset drawn.
  const Asset& asset() const { return *asset_; }
  /// The colour of an image made without any variant.
  const Rgba& background() const { return background_; }

 private:
  struct Entry {
    Image image;
    /// Compared bit for bit: a cached image is exact for one scale only.
    float scale = 0.0f;
    bool provisional = false;
    uint64_t generation = 0;
    /// Found on first use: the faceplate never needs it.
    std::optional<PixelRect> ink;
  };

  /// A new image for `scale`, made while the store is at `generation`.
  Entry make_entry(float scale, uint64_t generation);

  /// Least recently used first, at most two.
  std::vector<Entry> cache_;
  const Asset* asset_;
  Rgba background_;
};

}  // namespace orvane::core
