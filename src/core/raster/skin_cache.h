#pragma once
// Controls drawn with the same skin share one SkinRaster, so each layer is decoded and
// resampled once per density however many controls show it. Skins are static tables, so
// sharing goes by the skin object's identity, never by comparing contents.

#include <memory>
#include <vector>

#include "base/ref_cell.h"
#include "core/raster/skin_raster.h"
#include "core/skin.h"

namespace orvane::core {

/// A skin raster shared by the widgets of one editor; they borrow it while drawing.
using SharedSkinRaster = std::shared_ptr<base::RefCell<SkinRaster>>;

/// What a conflicting borrow of a shared skin raster says.
inline constexpr std::string_view SKIN_RASTER_IN_USE =
    "a skin raster is already borrowed: a sprite widget must not draw from inside another's draw";

/// The skin rasters of one editor, one per distinct skin.
class SkinCache {
 public:
  /// The raster of `skin` (a static object): the one already made for it, else a new one.
  SharedSkinRaster get(const Skin& skin);
  /// Frees the layer images of every skin made for another density than `density`; called
  /// between draws, never from inside one.
  void drop_other_densities(float density);
  /// The bytes of every skin's cached layer images.
  size_t cached_bytes() const;

 private:
  struct Entry {
    /// Kept beside the raster so finding it never borrows a raster a widget may be using.
    const Skin* skin;
    SharedSkinRaster raster;
  };
  std::vector<Entry> rasters_;
};

}  // namespace orvane::core
