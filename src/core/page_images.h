#pragma once
// Where the compositor gets the alternate faceplate images of page groups. The images come
// from the raster code and its asset store; the compositor needs only these three calls,
// so it is tested with a fake and never learns how images are decoded or fetched.

#include <cstdint>
#include <memory>

#include "core/pixels.h"
#include "core/skin.h"

namespace orvane::core {

/// One page's image at one scale.
struct PageImage {
  /// The full-size page at the frame size for the scale; valid until the next call on the
  /// `PageImages` that gave it.
  const Image* image = nullptr;
  /// True when a better image is still wanted from the asset store, so the pixels are
  /// stale once the store's generation moves on.
  bool provisional = false;
};

/// The page images of a layout's page groups at any scale.
class PageImages {
 public:
  virtual ~PageImages() = default;
  /// The asset store's generation now; a provisional image made under another one is stale.
  virtual uint64_t generation() const = 0;
  /// Asks for `page` at `scale` ahead of time, so pages not shown yet are on their way.
  virtual void want(const Asset& page, float scale) = 0;
  /// The image of `page` at `scale`.
  virtual PageImage page_image(const Asset& page, float scale) = 0;
};

}  // namespace orvane::core
