/*
 * Hands out one shared raster per skin object, found by address in a linear search and created on
 * first request.
 */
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

}  // namespace orvane::core
