#include "core/raster/default_page_images.h"

#include <optional>

#include "core/raster/embedded_raster.h"
#include "core/raster/store.h"

namespace orvane::core {
namespace {

// Page images from the asset rasters: a page waiting for better bytes from the thread's
// asset store comes back provisional, so its crop is remade once the store moves on.
class RasterPages final : public PageImages {
 public:
  uint64_t generation() const override { return STORE.borrow(STORE_IN_USE)->generation(); }
  void want(const Asset& page, float scale) override { EmbeddedRaster(page, BACKGROUND).want(scale); }
  PageImage page_image(const Asset& page, float scale) override {
    // Crops are kept by the compositor, so one raster at a time is enough.
    raster_.emplace(page, BACKGROUND);
    const Image& image = raster_->faceplate(scale);
    return PageImage{&image, raster_->provisional()};
  }

 private:
  // The faceplate background, where a page has no picture.
  static constexpr Rgba BACKGROUND{32 / 255.0f, 32 / 255.0f, 36 / 255.0f, 1.0f};
  std::optional<EmbeddedRaster> raster_;
};

}  // namespace

std::unique_ptr<PageImages> default_page_images() { return std::make_unique<RasterPages>(); }

}  // namespace orvane::core
