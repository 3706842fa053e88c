#pragma once
// Static image descriptions: an asset is one picture at several pixel densities, a skin
// is the ordered set of layers a sprite widget draws a control from. Products declare
// these as constexpr tables; decoding and caching live with the raster code.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/geom.h"

namespace orvane::core {

/// One density of an asset.
struct AssetVariant {
  /// Image pixels per logical unit: 1.0, 1.5 or 2.0.
  float density = 1.0f;
  /// Embedded assets: the PNG file's bytes.
  std::span<const uint8_t> bytes{};
  /// Stored assets: the key under which the asset store holds the bytes.
  std::string_view key{};
};

/// A static image available at one or more densities.
struct Asset {
  enum class Kind : uint8_t { Embedded, Stored };
  Kind kind = Kind::Embedded;
  /// The densities available, in any order; empty until the artwork is compiled in.
  std::span<const AssetVariant> variants{};
  /// The logical width and height.
  Size size{};
};

/// A sprite set: what each layer means depends on the widget drawing it.
struct Skin {
  /// The skin's key, e.g. "knob"; diagnostics name skins by it.
  std::string_view name{};
  /// The layers, all of the same logical size.
  std::span<const Asset> layers{};
  /// Degrees of rotation over the value range.
  float sweep = 270.0f;
  /// Degrees after which a knob's body frames repeat; 0 when they never do.
  float step = 0.0f;

  /// The number of frames a switch skin offers: one per layer.
  constexpr size_t frames() const { return layers.size(); }
};

}  // namespace orvane::core
