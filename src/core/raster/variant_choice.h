#pragma once
// Which density of an asset to draw at a scale: the smallest one at or above the scale, so
// the image is only ever scaled down when that is possible, else the largest one below it.
// Rasters over stored assets leave out the variants whose bytes have not arrived yet.

#include <cstddef>
#include <optional>
#include <span>

#include "core/skin.h"

namespace orvane::core {

/// The index of the variant to draw at `scale` among those `usable` accepts; the earlier
/// variant wins between equal densities. Nothing when no variant is usable.
template <class Usable>
std::optional<size_t> choose_variant(std::span<const AssetVariant> variants, float scale, Usable usable) {
  std::optional<size_t> at_or_above;
  std::optional<size_t> below;
  for (size_t i = 0; i < variants.size(); ++i) {
    if (!usable(variants[i])) continue;
    const float density = variants[i].density;
    if (density >= scale) {
      if (!at_or_above || density < variants[*at_or_above].density) at_or_above = i;
    } else if (density < scale) {
      if (!below || density > variants[*below].density) below = i;
    }
  }
  return at_or_above ? at_or_above : below;
}

/// The variant to draw at `scale` when every variant is at hand.
inline std::optional<size_t> preferred_variant(std::span<const AssetVariant> variants, float scale) {
  return choose_variant(variants, scale, [](const AssetVariant&) { return true; });
}

}  // namespace orvane::core
