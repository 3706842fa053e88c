#pragma once
// Colours as drawing code states them: straight (not premultiplied) RGBA, each channel the
// 8-bit value divided by 255, so tables can be written in the familiar 0..255 numbers.

#include <cstdint>

namespace orvane::core {

/// A straight-alpha colour with channels in 0..1.
struct Rgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  /// The colour of 8-bit channels.
  static constexpr Rgba of(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  friend constexpr bool operator==(const Rgba&, const Rgba&) = default;
};

}  // namespace orvane::core
