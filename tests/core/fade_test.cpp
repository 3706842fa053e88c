#include "core/fade.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/pixels.h"

namespace orvane::core {
namespace fade_test {

// The rule one byte at a time, as a reader would write it.
uint32_t by_bytes(uint32_t drawn, uint32_t under) {
  uint32_t word = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t d = (drawn >> shift) & 0xFF;
    const uint32_t u = (under >> shift) & 0xFF;
    word |= ((d * 102 + u * 154 + 128) >> 8) << shift;
  }
  return word;
}

TEST(Fade, OnePixelMixesEachByteOnItsOwn) {
  struct Case {
    const char* what;
    uint32_t drawn, under, expected;
  };
  const Case cases[] = {
      {"orange over the faceplate", argb(255, 200, 100, 0), argb(255, 40, 80, 120), argb(255, 104, 88, 72)},
      {"white over white stays white", 0xFFFF'FFFFu, 0xFFFF'FFFFu, 0xFFFF'FFFFu},
      {"nothing over nothing", 0, 0, 0},
      {"white over black", 0xFFFF'FFFFu, 0xFF00'0000u, argb(255, 102, 102, 102)},
      {"black over white", 0xFF00'0000u, 0xFFFF'FFFFu, argb(255, 153, 153, 153)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(faded(c.drawn, c.under), c.expected);
    EXPECT_EQ(by_bytes(c.drawn, c.under), c.expected);
  }
}

// Rows of every length up to a few vector widths, at every offset into the buffers, so
// both the vector body and the pixel-by-pixel end are reached, and nothing past the row
// is touched.
TEST(Fade, ARowMatchesThePixelRuleAtAnyLengthAndAlignment) {
  std::mt19937 random(24);
  constexpr size_t ROOM = 64;
  constexpr uint32_t GUARD = 0x1234'5678u;
  for (size_t offset = 0; offset < 4; ++offset) {
    for (size_t count = 0; count <= 37; ++count) {
      SCOPED_TRACE("offset " + std::to_string(offset) + ", " + std::to_string(count) + " pixels");
      std::vector<uint32_t> row(ROOM, GUARD);
      std::vector<uint32_t> under(ROOM);
      for (size_t i = 0; i < count; ++i) row[offset + i] = random();
      for (uint32_t& word : under) word = random();
      const std::vector<uint32_t> drawn = row;
      fade_row(row.data() + offset, under.data() + offset, count);
      for (size_t i = 0; i < ROOM; ++i) {
        const bool inside = i >= offset && i < offset + count;
        ASSERT_EQ(row[i], inside ? by_bytes(drawn[i], under[i]) : GUARD) << "pixel " << i;
      }
    }
  }
}

}  // namespace fade_test
}  // namespace orvane::core
