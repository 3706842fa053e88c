/*
 * Turns a straight float colour into the integer ink that `blend_coverage` scales, keeping each
 * channel within 0..255.
 */
#include "text/coverage_blend.h"

#include <cmath>

namespace orvane::text {

namespace {

// NaN would pass through a clamp, and converting it to an integer is undefined.
float finite_or_zero(float value) { return std::isfinite(value) ? value : 0.0f; }

uint32_t to_byte(float channel) {
  return static_cast<uint32_t>(std::clamp(std::round(finite_or_zero(channel) * 255.0f), 0.0f, 255.0f));
}

}  // namespace

InkColour ink_colour(core::Rgba colour) {
  if (colour.a != 1.0f) {
    const auto premultiply = [&](float channel) {
      return std::clamp(finite_or_zero(channel * colour.a), 0.0f, 1.0f);
    };
    // Red 0.5 at alpha 0.5 becomes 0.25, then byte 64.
    colour.r = premultiply(colour.r);
    colour.g = premultiply(colour.g);
    colour.b = premultiply(colour.b);
  }
  return {to_byte(colour.r), to_byte(colour.g), to_byte(colour.b), to_byte(colour.a)};
}

}  // namespace orvane::text
