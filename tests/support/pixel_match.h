#pragma once
// Pixel comparisons that say what differs. A failed check prints the two pixel words, or
// for whole images the size or the first pixel that differs, so a failing row can be read
// without a debugger.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/pixels.h"

namespace orvane::core {

inline std::string hex_word(uint32_t word) {
  char text[11];
  std::snprintf(text, sizeof text, "0x%08X", word);
  return text;
}

/// True when every channel of `a` is within `tolerance` of `b`'s.
inline bool channels_within(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(difference) > tolerance) return false;
  }
  return true;
}

/// Success when every channel of `a` is within `tolerance` of `b`'s.
inline ::testing::AssertionResult near(uint32_t a, uint32_t b, int tolerance = 1) {
  if (!channels_within(a, b, tolerance)) {
    return ::testing::AssertionFailure() << hex_word(a) << " is not within " << tolerance << " of " << hex_word(b)
                                         << " in every channel";
  }
  return ::testing::AssertionSuccess() << hex_word(a) << " is within " << tolerance << " of " << hex_word(b)
                                       << " in every channel";
}

/// Success when `a` and `b` have the same size and every channel of every pixel of `a` is
/// within `tolerance` of `b`'s; a failure names the first pixel that is not.
inline ::testing::AssertionResult near_images(const Image& a, const Image& b, int tolerance) {
  if (a.width() != b.width() || a.height() != b.height()) {
    return ::testing::AssertionFailure() << "the images are " << a.width() << "x" << a.height() << " and "
                                         << b.width() << "x" << b.height();
  }
  for (uint32_t y = 0; y < a.height(); ++y) {
    for (uint32_t x = 0; x < a.width(); ++x) {
      if (!channels_within(a.at(x, y), b.at(x, y), tolerance)) {
        return ::testing::AssertionFailure() << "the pixel at (" << x << ", " << y << "): "
                                             << near(a.at(x, y), b.at(x, y), tolerance).message();
      }
    }
  }
  return ::testing::AssertionSuccess() << "the two " << a.width() << "x" << a.height() << " images are within "
                                       << tolerance << " in every channel";
}

/// Success when `a` and `b` have the same size and the same pixel words.
inline ::testing::AssertionResult same(const Image& a, const Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) {
    return ::testing::AssertionFailure() << "the images are " << a.width() << "x" << a.height() << " and "
                                         << b.width() << "x" << b.height();
  }
  for (uint32_t y = 0; y < a.height(); ++y) {
    for (uint32_t x = 0; x < a.width(); ++x) {
      if (a.at(x, y) != b.at(x, y)) {
        return ::testing::AssertionFailure() << "the pixel at (" << x << ", " << y << ") is " << hex_word(a.at(x, y))
                                             << " in one image and " << hex_word(b.at(x, y)) << " in the other";
      }
    }
  }
  return ::testing::AssertionSuccess() << "the two " << a.width() << "x" << a.height() << " images are the same";
}

}  // namespace orvane::core
