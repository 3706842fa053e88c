#include "text/coverage_blend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace orvane::text {
namespace coverage_blend_test {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// The clamp comes after the multiplication: 0.75 with alpha 2 gives 1.5 and ends at 255, while
// 0.25 gives 0.5 and rounds up to 128. A NaN channel becomes 0 and leaves the others alone, but a
// NaN or infinite alpha empties the whole ink.
TEST(InkColour, PremultipliesOnlyWhenTranslucentAndRoundsToBytes) {
  struct Case {
    const char* what;
    core::Rgba colour;
    InkColour expected;
  };
  const Case cases[] = {
      {"opaque", {0.2f, 0.4f, 0.6f, 1.0f}, {51, 102, 153, 255}},
      {"half red, 127.5 rounds up", {1.0f, 0.0f, 0.0f, 0.5f}, {128, 0, 0, 128}},
      {"opaque out of range", {2.0f, -1.0f, 0.5f, 1.0f}, {255, 0, 128, 255}},
      {"alpha above one clamps the product", {0.75f, 0.25f, 0.0f, 2.0f}, {255, 128, 0, 255}},
      {"negative alpha", {1.0f, 1.0f, 1.0f, -0.5f}, {0, 0, 0, 0}},
      {"not-a-number channel", {NaN, 1.0f, 1.0f, 0.5f}, {0, 128, 128, 128}},
      {"not-a-number channel when opaque", {NaN, 1.0f, 1.0f, 1.0f}, {0, 255, 255, 255}},
      {"not-a-number alpha", {1.0f, 1.0f, 1.0f, NaN}, {0, 0, 0, 0}},
      {"infinite alpha", {0.5f, 0.5f, 0.5f, INF}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const InkColour ink = ink_colour(c.colour);
    EXPECT_EQ(ink, c.expected) << ink.r << " " << ink.g << " " << ink.b << " " << ink.a;
  }
}

// Words hold alpha, red, green and blue from the top byte down. In the translucent row, ink 100 at
// coverage 200 rounds to 78, which leaves 177/255 of the destination: alpha 78 + 89 = 167 (A7),
// red 44 (2C), blue 78 (4E).
TEST(BlendCoverage, IntegerBlendRoundsHalfUp) {
  struct Case {
    const char* what;
    uint32_t dst;
    uint32_t coverage;
    InkColour ink;
    uint32_t expected;
  };
  const Case cases[] = {
      // sa = 128; alpha 128 + 127; red 128 + 127; green and blue carry half the white.
      {"half red over opaque white", 0xFFFFFFFF, 255, ink_colour({1, 0, 0, 0.5f}), 0xFFFF7F7F},
      {"opaque ink covers", 0xFF123456, 255, {0, 255, 0, 255}, 0xFF00FF00},
      {"half coverage on transparent", 0x00000000, 128, {255, 255, 255, 255}, 0x80808080},
      {"half coverage over opaque black", 0xFF000000, 128, {255, 255, 255, 255}, 0xFF808080},
      {"faint coverage on transparent", 0x00000000, 1, {255, 255, 255, 255}, 0x01010101},
      {"translucent over translucent", 0x80400000, 200, {0, 0, 100, 100}, 0xA72C004E},
      {"a colour above alpha is held at alpha", 0x00FFFFFF, 255, {0, 0, 0, 0}, 0x00000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t blended = blend_coverage(c.dst, c.coverage, c.ink);
    EXPECT_EQ(blended, c.expected) << std::hex << blended;
  }
}

TEST(BlendCoverage, KeepsEveryWordValidPremultiplied) {
  const InkColour inks[] = {{255, 0, 0, 255}, {100, 100, 100, 100}, {0, 3, 7, 9}, {128, 128, 0, 128}};
  const uint32_t dsts[] = {0x00000000, 0xFFFFFFFF, 0x80808080, 0x40102030, 0xFF000000, 0x01010101};
  for (const InkColour& ink : inks) {
    for (uint32_t dst : dsts) {
      // The sweep starts at 1, so nothing here fixes what coverage 0 does.
      for (uint32_t coverage = 1; coverage <= 255; ++coverage) {
        const uint32_t out = blend_coverage(dst, coverage, ink);
        const uint32_t alpha = core::alpha_of(out);
        ASSERT_LE(core::red_of(out), alpha) << std::hex << dst << " " << coverage;
        ASSERT_LE(core::green_of(out), alpha) << std::hex << dst << " " << coverage;
        ASSERT_LE(core::blue_of(out), alpha) << std::hex << dst << " " << coverage;
        ASSERT_GE(alpha, core::alpha_of(dst)) << "text never makes a pixel more transparent";
      }
    }
  }
}

// Text drawing lays a fully covered pixel of an opaque ink without reading what is beneath:
// the blend must give the ink itself over anything.
TEST(BlendCoverage, FullCoverageOfAnOpaqueInkIsTheInkOverAnything) {
  const InkColour inks[] = {{255, 0, 0, 255}, {237, 237, 237, 255}, {0, 3, 7, 255}, {255, 255, 255, 255}};
  for (const InkColour& ink : inks) {
    SCOPED_TRACE(testing::Message() << ink.r << " " << ink.g << " " << ink.b);
    const uint32_t word = core::argb(255, ink.r, ink.g, ink.b);
    for (uint32_t alpha = 0; alpha <= 255; alpha += 5) {
      for (uint32_t channel = 0; channel <= alpha; channel += 3) {
        const uint32_t dst = core::argb(alpha, channel, alpha - channel, channel / 2);
        ASSERT_EQ(blend_coverage(dst, 255, ink), word) << std::hex << dst;
      }
    }
  }
}

}  // namespace coverage_blend_test
}  // namespace orvane::text
