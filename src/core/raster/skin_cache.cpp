#include "core/raster/skin_cache.h"

#include <algorithm>

namespace orvane::core {

SharedSkinRaster SkinCache::get(const Skin& skin) {
  const auto found = std::ranges::find(rasters_, &skin, &Entry::skin);
  if (found != rasters_.end()) return found->raster;
  auto raster = std::make_shared<base::RefCell<SkinRaster>>(std::make_unique<SkinRaster>(skin));
  rasters_.push_back({&skin, raster});
  return raster;
}

void SkinCache::drop_other_densities(float density) {
  for (const Entry& entry : rasters_) entry.raster->borrow_mut(SKIN_RASTER_IN_USE)->drop_other_densities(density);
}

size_t SkinCache::cached_bytes() const {
  size_t bytes = 0;
  for (const Entry& entry : rasters_) bytes += entry.raster->borrow(SKIN_RASTER_IN_USE)->cached_bytes();
  return bytes;
}

}  // namespace orvane::core
