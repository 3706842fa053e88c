/*
 * Converts between PNG data and premultiplied pixels through libspng. Decoding reads the header,
 * sizes a byte buffer, decodes into it and then premultiplies pixel by pixel; encoding first
 * divides the alpha back out, then has the library write the file to memory. Error codes become
 * message text for the caller, and the context is freed on every return path.
 */
#include "core/raster/png.h"

#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/raster/raster_stats.h"

namespace orvane::core {
namespace {

struct ContextFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

struct FreeBuffer {
  void operator()(void* p) const { std::free(p); }
};

std::unexpected<std::string> failure(int code) { return std::unexpected<std::string>(spng_strerror(code)); }

// PNG keeps colour straight; the editor keeps it multiplied by alpha.
std::vector<uint8_t> straight_rgba(const Pixels& pixels) {
  std::vector<uint8_t> rgba(static_cast<size_t>(pixels.width) * pixels.height * 4);
  uint8_t* out = rgba.data();
  for (uint32_t y = 0; y < pixels.height; ++y) {
    for (uint32_t x = 0; x < pixels.width; ++x, out += 4) {
      const uint32_t word = pixels.at(x, y);
      const uint32_t a = alpha_of(word);
      // Adding a / 2 before dividing rounds to nearest: with a = 128 and c = 64, (16320 + 64) /
      // 128 gives 128. Zero alpha must be handled apart to avoid dividing by zero, and the cap
      // keeps a channel larger than its alpha from wrapping in the cast to a byte.
      const auto straight = [a](uint32_t c) {
        return static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a));
      };
      out[0] = straight(red_of(word));
      out[1] = straight(green_of(word));
      out[2] = straight(blue_of(word));
      out[3] = static_cast<uint8_t>(a);
    }
  }
  return rgba;
}

}  // namespace

std::expected<Image, std::string> decode_png(std::span<const uint8_t> png) {
  ++RASTER_STATS.decodes;
  const Context ctx(spng_ctx_new(0));
  if (!ctx) return std::unexpected<std::string>("out of memory");

  // libspng returns 0 on success, so a nonzero code takes the error branch here and below.
  if (const int code = spng_set_png_buffer(ctx.get(), png.data(), png.size())) return failure(code);
  spng_ihdr ihdr{};
  if (const int code = spng_get_ihdr(ctx.get(), &ihdr)) return failure(code);
  size_t length = 0;
  if (const int code = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &length)) return failure(code);
  std::vector<uint8_t> rgba(length);
  // TRNS turns a palette's or a colour key's transparency into alpha; no gamma is applied,
  // the artwork's values are the values drawn.
  if (const int code = spng_decode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
    return failure(code);
  }

  Image image(ihdr.width, ihdr.height);
  const std::span<uint32_t> words = image.words();
  for (size_t i = 0; i < words.size(); ++i) {
    // Both buffers are packed without row padding, so one index serves both: pixel 3 starts at
    // byte 12.
    const uint8_t* p = &rgba[4 * i];
    words[i] = premultiplied(p[0], p[1], p[2], p[3]);
  }
  return image;
}

}  // namespace orvane::core

namespace orvane::core {

std::expected<std::vector<uint8_t>, std::string> encode_png(const Pixels& pixels) {
  std::vector<uint8_t> rgba = straight_rgba(pixels);
  const Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return std::unexpected<std::string>("out of memory");
  // Must be set before encoding, since the finished file is fetched with spng_get_png_buffer
  // below.
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 9);
  spng_ihdr ihdr{};
  ihdr.width = pixels.width;
  ihdr.height = pixels.height;
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  if (const int code = spng_set_ihdr(ctx.get(), &ihdr)) return failure(code);
  // SPNG_FMT_PNG means the input already has the header's layout, so the 8-bit RGBA set above must
  // match what straight_rgba produces.
  if (const int code = spng_encode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE)) {
    return failure(code);
  }
  size_t length = 0;
  int error = 0;
  // The call hands over a malloc'd buffer that the caller must free, hence the deleter; the bytes
  // are copied out before it runs.
  const std::unique_ptr<void, FreeBuffer> png(spng_get_png_buffer(ctx.get(), &length, &error));
  if (!png) return failure(error);
  const auto* bytes = static_cast<const uint8_t*>(png.get());
  return std::vector<uint8_t>(bytes, bytes + length);
}

std::expected<std::vector<uint8_t>, std::string> encode_png(const Image& image) {
  // Encoding only reads; the view type is shared with drawing code, which writes.
  auto* words = const_cast<uint32_t*>(image.words().data());
  return encode_png(Pixels{words, image.width(), image.height(), image.width()});
}

}  // namespace orvane::core
