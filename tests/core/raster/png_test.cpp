#include "core/raster/png.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/raster/raster_stats.h"
#include "support/png_encode.h"

namespace orvane::core {
namespace {

TEST(Premultiplied, IsTheNearestIntegerForEveryChannelAndAlpha) {
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t c = 0; c < 256; ++c) {
      const auto expected = static_cast<uint32_t>(std::lround(c * a / 255.0));
      const uint32_t word = premultiplied(static_cast<uint8_t>(c), 0, static_cast<uint8_t>(c), static_cast<uint8_t>(a));
      if (red_of(word) != expected || blue_of(word) != expected || alpha_of(word) != a) {
        FAIL() << "channel " << c << " at alpha " << a << " gives " << red_of(word) << ", not " << expected;
      }
    }
  }
}

TEST(DecodePng, GivesPremultipliedWordsRowByRow) {
  const std::vector<uint8_t> rgba = {
      255, 0,   0,   255, /**/ 0,   255, 0,   128, /**/ 10,  20,  30,  0,
      255, 255, 255, 1,   /**/ 200, 100, 50,  254, /**/ 0,   0,   255, 255,
  };
  const auto decoded = decode_png(encode_png(3, 2, rgba));
  ASSERT_TRUE(decoded.has_value()) << decoded.error();
  ASSERT_EQ(decoded->width(), 3u);
  ASSERT_EQ(decoded->height(), 2u);
  const uint32_t expected[] = {
      0xFFFF0000, argb(128, 0, 128, 0), 0,
      argb(1, 1, 1, 1), argb(254, 199, 100, 50), 0xFF0000FF,
  };
  for (uint32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(testing::Message() << "pixel " << i);
    EXPECT_EQ(decoded->at(i % 3, i / 3), expected[i]);
  }
}

TEST(DecodePng, TurnsOtherColourTypesIntoOpaqueArgb) {
  struct Case {
    const char* what;
    uint8_t colour_type;
    std::vector<uint8_t> pixel;
    uint32_t expected;
  };
  const Case cases[] = {
      {"grey", SPNG_COLOR_TYPE_GRAYSCALE, {77}, 0xFF4D4D4D},
      {"grey with alpha", SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, {200, 51}, argb(51, 40, 40, 40)},
      {"rgb", SPNG_COLOR_TYPE_TRUECOLOR, {1, 2, 3}, 0xFF010203},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto decoded = decode_png(encode_png(1, 1, c.pixel, c.colour_type));
    ASSERT_TRUE(decoded.has_value()) << decoded.error();
    EXPECT_EQ(decoded->at(0, 0), c.expected);
  }
}

TEST(DecodePng, DamagedFilesGiveTheDecodersMessage) {
  const std::vector<uint8_t> good = encode_png(2, 2, std::vector<uint8_t>(16, 99));
  std::vector<uint8_t> bad_crc = good;
  bad_crc[29] ^= 0xFF;  // the IHDR chunk's CRC
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}},
      {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
      {"bad checksum", bad_crc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto decoded = decode_png(c.bytes);
    ASSERT_FALSE(decoded.has_value());
    EXPECT_FALSE(decoded.error().empty());
  }
}

TEST(DecodePng, CountsEveryDecode) {
  const uint64_t before = RASTER_STATS.decodes;
  (void)decode_png(encode_png(1, 1, std::vector<uint8_t>{1, 2, 3, 4}));
  (void)decode_png({});
  EXPECT_EQ(RASTER_STATS.decodes - before, 2u);
}

}  // namespace
}  // namespace orvane::core
