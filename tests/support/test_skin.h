#pragma once
// Skins built in a test: each layer painted by a function of logical position, encoded as
// PNG files at 1x and 2x, and held in place for as long as the skin is used (a Skin only
// borrows its layers, and a layer only borrows its bytes).

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/pixels.h"
#include "core/raster/png.h"
#include "core/skin.h"
#include "support/png_encode.h"

namespace orvane::core {

/// What a layer shows at a logical point; nothing makes a layer with no image at all.
using LayerPaint = std::optional<std::function<Rgba8(float x, float y)>>;

/// A painter filling the whole layer with one colour.
inline LayerPaint solid(Rgba8 colour) {
  return [colour](float, float) { return colour; };
}

/// The word a layer of straight-alpha `colour` shows where nothing is beneath.
inline uint32_t word_of(Rgba8 colour) { return premultiplied(colour.r, colour.g, colour.b, colour.a); }

/// A skin whose layers are all `size` logical units, with 1x and 2x images.
class TestSkin {
 public:
  TestSkin(std::string_view name, Size size, const std::vector<LayerPaint>& layers, float step = 0.0f) {
    pngs_.reserve(layers.size() * 2);
    variants_.reserve(layers.size());
    assets_.reserve(layers.size());
    for (const LayerPaint& paint : layers) {
      auto& variants = variants_.emplace_back();
      size_t count = 0;
      if (paint) {
        for (const float density : {1.0f, 2.0f}) {
          const auto w = static_cast<uint32_t>(std::lround(size.w * density));
          const auto h = static_cast<uint32_t>(std::lround(size.h * density));
          // Each image pixel shows what the layer has at that pixel's centre.
          const auto& png = pngs_.emplace_back(painted_png(w, h, [&](uint32_t x, uint32_t y) {
            return (*paint)((static_cast<float>(x) + 0.5f) / density, (static_cast<float>(y) + 0.5f) / density);
          }));
          variants[count++] = AssetVariant{density, png, {}};
        }
      }
      assets_.push_back(Asset{Asset::Kind::Embedded, std::span(variants.data(), count), size});
    }
    skin = Skin{name, assets_, 270.0f, step};
  }
  TestSkin(const TestSkin&) = delete;
  TestSkin& operator=(const TestSkin&) = delete;

  Skin skin;

 private:
  std::vector<std::vector<uint8_t>> pngs_;
  std::vector<std::array<AssetVariant, 2>> variants_;
  std::vector<Asset> assets_;
};

}  // namespace orvane::core
