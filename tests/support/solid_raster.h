#pragma once
// A faceplate of one colour at any scale, for surfaces whose tests or benchmarks care about
// the controls and not the artwork.

#include <algorithm>
#include <cstdint>

#include "core/geom.h"
#include "core/pixels.h"
#include "core/raster_source.h"

namespace orvane::test_support {

class SolidRaster final : public core::RasterSource {
 public:
  /// A faceplate of `size` logical units filled with the pixel word `word`.
  SolidRaster(core::Size size, uint32_t word) : size_(size), word_(word) {}
  core::Size size() const override { return size_; }
  const core::Image& faceplate(float scale) override {
    const core::PixelSize pixels = core::frame_size_for(size_, scale);
    image_.resize(pixels.width, pixels.height);
    std::ranges::fill(image_.words(), word_);
    return image_;
  }

 private:
  core::Size size_;
  uint32_t word_;
  core::Image image_;
};

}  // namespace orvane::test_support
