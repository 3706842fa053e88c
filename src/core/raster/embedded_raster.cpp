#include "core/raster/embedded_raster.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <string_view>

#include "base/fatal.h"
#include "core/damage.h"
#include "core/raster/bytes.h"
#include "core/raster/png.h"
#include "core/raster/resample.h"
#include "core/raster/store.h"
#include "core/raster/variant_choice.h"

namespace orvane::core {
namespace {

bool same_scale(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// Embedded variants are always at hand; stored ones only once their bytes have arrived.
bool at_hand(const Asset& asset, const AssetVariant& variant, const Store& store) {
  return asset.kind == Asset::Kind::Embedded || store.contains(variant.key);
}

uint32_t premultiplied_word(const Rgba& colour) {
  const auto channel = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return argb(channel(colour.a), channel(colour.r * colour.a), channel(colour.g * colour.a),
              channel(colour.b * colour.a));
}

}  // namespace

const Image& EmbeddedRaster::faceplate(float scale) {
  // Step 1: the store's generation says whether a provisional image is still current.
  const uint64_t generation = STORE.borrow(STORE_IN_USE)->generation();

  // Step 2: a cached image made for exactly this scale that is final or still current
  // becomes the most recently used.
  const auto hit = std::ranges::find_if(cache_, [&](const Entry& entry) {
    return same_scale(entry.scale, scale) && (!entry.provisional || entry.generation == generation);
  });
  if (hit != cache_.end()) {
    std::rotate(hit, hit + 1, cache_.end());
    return cache_.back().image;
  }

  // Step 3: whatever else is cached for this scale is a stale provisional image.
  std::erase_if(cache_, [scale](const Entry& entry) { return same_scale(entry.scale, scale); });

  // Step 4: a new image becomes the most recent, and the oldest goes.
  cache_.push_back(make_entry(scale, generation));
  if (cache_.size() > 2) cache_.erase(cache_.begin());
  return cache_.back().image;
}

void EmbeddedRaster::drop_other_scales(float scale) {
  std::erase_if(cache_, [scale](const Entry& entry) { return !same_scale(entry.scale, scale); });
}

std::vector<float> EmbeddedRaster::cached_scales() const {
  std::vector<float> scales;
  for (const Entry& entry : cache_) scales.push_back(entry.scale);
  return scales;
}

size_t EmbeddedRaster::cached_bytes() const {
  size_t bytes = 0;
  for (const Entry& entry : cache_) bytes += entry.image.words().size_bytes();
  return bytes;
}

PixelRect EmbeddedRaster::ink() {
  if (cache_.empty()) return {};
  Entry& last = cache_.back();
  if (!last.ink) last.ink = ink_bounds(last.image);
  return *last.ink;
}

EmbeddedRaster::Entry EmbeddedRaster::make_entry(float scale, uint64_t generation) {
  const PixelSize target = frame_size_for(asset_->size, scale);
  const std::span<const AssetVariant> variants = asset_->variants;

  // The store is borrowed only to pick the variant and share its bytes, never while
  // decoding or resampling.
  std::optional<size_t> chosen;
  std::optional<Bytes> bytes;
  bool provisional = false;
  {
    auto store = STORE.borrow_mut(STORE_IN_USE);
    chosen = choose_variant(variants, scale, [&](const AssetVariant& v) { return at_hand(*asset_, v, *store); });
    const std::optional<size_t> preferred = preferred_variant(variants, scale);
    if (preferred && !at_hand(*asset_, variants[*preferred], *store)) {
      store->want(variants[*preferred].key);
      provisional = true;
    }
    if (chosen) {
      bytes = asset_->kind == Asset::Kind::Embedded ? Bytes::borrowed(variants[*chosen].bytes)
                                                    : store->lookup(variants[*chosen].key);
    }
  }

  Entry entry{Image(), scale, provisional, generation, std::nullopt};
  if (!chosen) {
    entry.image = Image(target.width, target.height);
    std::ranges::fill(entry.image.words(), premultiplied_word(background_));
    return entry;
  }

  std::expected<Image, std::string> decoded = decode_png(bytes->span());
  if (!decoded) {
    const AssetVariant& variant = variants[*chosen];
    const std::string_view label = asset_->kind == Asset::Kind::Embedded ? std::string_view("embedded") : variant.key;
    base::fatal(fmt::format("faceplate PNG for scale {} ({}) is corrupt: {}", variant.density, label, decoded.error()));
  }
  if (decoded->width() == target.width && decoded->height() == target.height) {
    entry.image = std::move(*decoded);
  } else {
    entry.image = resample(*decoded, target.width, target.height);
  }
  return entry;
}

void EmbeddedRaster::want(float scale) const {
  if (asset_->kind == Asset::Kind::Embedded) return;
  const std::optional<size_t> preferred = preferred_variant(asset_->variants, scale);
  if (!preferred) return;
  auto store = STORE.borrow_mut(STORE_IN_USE);
  const AssetVariant& variant = asset_->variants[*preferred];
  if (!store->contains(variant.key)) store->want(variant.key);
}

}  // namespace orvane::core
