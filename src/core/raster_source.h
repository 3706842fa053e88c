#pragma once
// Where the compositor gets the faceplate: an image at exactly the frame size for a scale.

#include <cstddef>

#include "core/geom.h"
#include "core/pixels.h"

namespace orvane::core {

/// The faceplate pixels of an editor surface at any scale.
class RasterSource {
 public:
  virtual ~RasterSource() = default;
  /// The logical width and height.
  virtual Size size() const = 0;
  /// The image at `scale`: (max(nearest(W·scale), 1), max(nearest(H·scale), 1)) pixels. The
  /// reference stays valid until the next call on the same source.
  virtual const Image& faceplate(float scale) = 0;
  /// Frees what is kept for any scale but `scale`: the editor no longer shows them, and an
  /// image dropped here is made again if its scale comes back.
  virtual void drop_other_scales(float scale) { (void)scale; }
  /// The bytes of the images kept between calls.
  virtual size_t cached_bytes() const { return 0; }
};

}  // namespace orvane::core
