#pragma once
// PNG files into the editor's pixel format. Every image is decoded to 8-bit RGBA whatever
// its stored format, then premultiplied with exact rounding: resampling and compositing
// work on premultiplied pixels, and a sloppy multiply shows up as dark or light fringes
// around every translucent edge.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "core/pixels.h"

namespace orvane::core {

/// The image in `png` as premultiplied ARGB32, or the decoder's message.
std::expected<Image, std::string> decode_png(std::span<const uint8_t> png);

/// The pixels as an 8-bit RGBA PNG file (straight alpha, as PNG stores it), or the
/// encoder's message. Opaque pictures stay RGBA so every embedded image has one format.
std::expected<std::vector<uint8_t>, std::string> encode_png(const Pixels& pixels);
/// The image as an 8-bit RGBA PNG file.
std::expected<std::vector<uint8_t>, std::string> encode_png(const Image& image);

/// The premultiplied word of a straight-alpha 8-bit pixel: each colour channel is the
/// nearest integer to channel · alpha / 255.
constexpr uint32_t premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  // x / 255 rounded to nearest is (x + 127) / 255 in integers: a remainder of 128 or more
  // rounds up, and with an integer x a tie at 127.5 cannot occur.
  const auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
  return argb(a, scale(r), scale(g), scale(b));
}

static_assert(premultiplied(255, 128, 1, 255) == 0xFFFF8001);
static_assert(premultiplied(255, 255, 255, 0) == 0);
static_assert(premultiplied(255, 1, 0, 128) == argb(128, 128, 1, 0), "1·128/255 = 0.502 rounds up");

}  // namespace orvane::core
