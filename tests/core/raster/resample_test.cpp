#include "core/raster/resample.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/raster/raster_stats.h"

namespace orvane::core {
namespace {

// The Catmull-Rom cubic: the kernel a bicubic resampler weighs neighbours with.
double catmull_rom(double x) {
  x = std::abs(x);
  if (x < 1.0) return 1.5 * x * x * x - 2.5 * x * x + 1.0;
  if (x < 2.0) return -0.5 * x * x * x + 2.5 * x * x - 4.0 * x + 2.0;
  return 0.0;
}

Image grey_row(uint32_t width, uint32_t background, uint32_t spike_at, uint32_t spike) {
  Image image(width, 1);
  for (uint32_t x = 0; x < width; ++x) {
    const uint32_t grey = x == spike_at ? spike : background;
    image.pixels().at(x, 0) = argb(255, grey, grey, grey);
  }
  return image;
}

TEST(Resample, EnlargesWithACubicKernel) {
  // One bright pixel on grey, enlarged 1.5 times: each output pixel is the background plus
  // the spike weighted by the kernel at the distance between the output pixel's centre
  // mapped back and the spike's centre. A linear filter never dips below the background;
  // the cubic's negative lobe does.
  const Image source = grey_row(10, 64, 5, 192);
  const Image result = resample(source, 15, 1);
  ASSERT_EQ(result.width(), 15u);
  int lowest = 255;
  for (uint32_t x = 0; x < 15; ++x) {
    const double distance = (x + 0.5) / 1.5 - 5.5;
    const double expected = 64.0 + 128.0 * catmull_rom(distance);
    SCOPED_TRACE(testing::Message() << "output pixel " << x << " at distance " << distance);
    EXPECT_NEAR(static_cast<double>(red_of(result.at(x, 0))), expected, 1.5);
    EXPECT_EQ(alpha_of(result.at(x, 0)), 255u) << "opaque stays opaque, also at the borders";
    lowest = std::min(lowest, static_cast<int>(red_of(result.at(x, 0))));
  }
  EXPECT_LT(lowest, 64) << "no undershoot: the filter is not cubic";
}

TEST(Resample, ShrinksByAveragingNotSkipping) {
  // A one-pixel grid of lines shrunk to a quarter: point sampling would land on lines or
  // gaps only; a filter widened to the reduction gives the average everywhere inside.
  Image source(64, 64);
  for (uint32_t y = 0; y < 64; ++y) {
    for (uint32_t x = 0; x < 64; ++x) source.pixels().at(x, y) = x % 2 == 0 ? 0xFFFFFFFF : 0xFF000000;
  }
  const Image result = resample(source, 16, 16);
  for (uint32_t x = 2; x < 14; ++x) {
    SCOPED_TRACE(testing::Message() << "column " << x);
    EXPECT_NEAR(static_cast<int>(green_of(result.at(x, 8))), 128, 8);
  }
}

TEST(Resample, KeepsEveryChannelWithinItsAlpha) {
  // Half-transparent red next to opaque blue: the cubic's overshoot would push red above
  // the falling alpha, which is no premultiplied colour at all.
  Image source(8, 8);
  for (uint32_t y = 0; y < 8; ++y) {
    for (uint32_t x = 0; x < 8; ++x) source.pixels().at(x, y) = x < 4 ? argb(128, 128, 0, 0) : 0xFF0000FF;
  }
  for (const uint32_t size : {12u, 5u, 19u}) {
    const Image result = resample(source, size, size);
    for (const uint32_t word : result.words()) {
      SCOPED_TRACE(testing::Message() << "size " << size << " word " << std::hex << word);
      ASSERT_LE(red_of(word), alpha_of(word));
      ASSERT_LE(green_of(word), alpha_of(word));
      ASSERT_LE(blue_of(word), alpha_of(word));
    }
  }
}

TEST(Resample, MakesExactlyTheAskedSizeAndCountsItself) {
  const Image source(3, 7);
  const uint64_t before = RASTER_STATS.resamples;
  const Image result = resample(source, 1, 11);
  EXPECT_EQ(result.width(), 1u);
  EXPECT_EQ(result.height(), 11u);
  EXPECT_EQ(RASTER_STATS.resamples - before, 1u);
}

}  // namespace
}  // namespace orvane::core
