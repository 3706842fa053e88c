#pragma once
// Glyph coverage composited straight into premultiplied ARGB32 words, in integer
// arithmetic so that text looks the same on every machine and never passes through the 2D
// rasterizer.

#include <algorithm>
#include <cstdint>

#include "core/colour.h"
#include "core/pixels.h"

namespace orvane::text {

/// A text colour as premultiplied 8-bit channels, ready to be scaled by coverage.
struct InkColour {
  uint32_t r = 0;
  uint32_t g = 0;
  uint32_t b = 0;
  uint32_t a = 0;

  friend constexpr bool operator==(const InkColour&, const InkColour&) = default;
};

/// Premultiplies a straight colour and takes it to 8 bits; a non-finite channel counts as 0.
InkColour ink_colour(core::Rgba colour);

/// `dst` with `coverage` (0..255) of `ink` laid over it.
constexpr uint32_t blend_coverage(uint32_t dst, uint32_t coverage, InkColour ink) {
  // Every division rounds half up: (n + 127) / 255.
  const uint32_t sa = (coverage * ink.a + 127) / 255;
  const uint32_t keep = 255 - sa;
  const uint32_t alpha = std::min(sa + (core::alpha_of(dst) * keep + 127) / 255, 255u);
  // Coverage and the destination are both premultiplied, so a channel above alpha could only
  // come from rounding; it is held at alpha to keep the word a valid premultiplied pixel.
  const auto channel = [&](uint32_t ink_channel, uint32_t dst_channel) {
    const uint32_t sum = (coverage * ink_channel + 127) / 255 + (dst_channel * keep + 127) / 255;
    return std::min({sum, 255u, alpha});
  };
  return core::argb(alpha, channel(ink.r, core::red_of(dst)), channel(ink.g, core::green_of(dst)),
                    channel(ink.b, core::blue_of(dst)));
}

}  // namespace orvane::text
