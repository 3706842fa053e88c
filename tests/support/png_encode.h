#pragma once
// Small PNG files made on the spot, so raster tests control every byte they decode.

#include <spng.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

namespace orvane::core {

/// A straight-alpha 8-bit pixel, as PNG files store it.
struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

/// `pixels` (`channels` bytes each, rows top to bottom) as a PNG file of `colour_type`.
inline std::vector<uint8_t> encode_png(uint32_t width, uint32_t height, std::span<const uint8_t> pixels,
                                       uint8_t colour_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA) {
  const std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{width, height, 8, colour_type, 0, 0, 0};
  if (spng_set_ihdr(ctx.get(), &ihdr) != 0 ||
      spng_encode_image(ctx.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) {
    throw std::runtime_error("test PNG could not be encoded");
  }
  size_t length = 0;
  int error = 0;
  auto* const bytes = static_cast<uint8_t*>(spng_get_png_buffer(ctx.get(), &length, &error));
  const std::unique_ptr<uint8_t, void (*)(void*)> buffer(bytes, std::free);
  if (!buffer) throw std::runtime_error("test PNG has no buffer");
  return {buffer.get(), buffer.get() + length};
}

/// An RGBA PNG of `width` x `height` whose pixel (x, y) is `paint(x, y)`.
inline std::vector<uint8_t> painted_png(uint32_t width, uint32_t height,
                                        const std::function<Rgba8(uint32_t, uint32_t)>& paint) {
  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<size_t>(width) * height * 4);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const Rgba8 p = paint(x, y);
      rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
    }
  }
  return encode_png(width, height, rgba);
}

/// An RGBA PNG of one colour.
inline std::vector<uint8_t> solid_png(uint32_t width, uint32_t height, Rgba8 colour) {
  return painted_png(width, height, [colour](uint32_t, uint32_t) { return colour; });
}

}  // namespace orvane::core
