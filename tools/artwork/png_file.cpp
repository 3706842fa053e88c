#include "artwork/png_file.h"

#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace ostrel::art {
namespace {

struct SpngRelease {
  void operator()(spng_ctx* ctx) const noexcept { spng_ctx_free(ctx); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngRelease>;

struct FreeRelease {
  void operator()(void* p) const noexcept { std::free(p); }
};

// Cairo keeps colour multiplied by alpha; PNG wants it straight.
std::vector<uint8_t> straight_rgba(cairo_surface_t* image) {
  cairo_surface_flush(image);
  const int w = cairo_image_surface_get_width(image);
  const int h = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      const uint32_t a = p >> 24;
      uint8_t* out = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      for (int c = 0; c < 3; ++c) {
        const uint32_t v = (p >> (16 - 8 * c)) & 0xFF;
        out[c] = a == 0 ? 0 : static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a));
      }
      out[3] = static_cast<uint8_t>(a);
    }
  }
  return rgba;
}

}  // namespace

std::expected<std::vector<uint8_t>, std::string> encode_png(cairo_surface_t* image) {
  std::vector<uint8_t> rgba = straight_rgba(image);
  SpngContext ctx{spng_ctx_new(SPNG_CTX_ENCODER)};
  if (!ctx) return std::unexpected("out of memory while encoding a PNG");
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 9);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<uint32_t>(cairo_image_surface_get_width(image));
  ihdr.height = static_cast<uint32_t>(cairo_image_surface_get_height(image));
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  if (int e = spng_set_ihdr(ctx.get(), &ihdr)) return std::unexpected(std::string("PNG header: ") + spng_strerror(e));
  if (int e = spng_encode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE)) {
    return std::unexpected(std::string("PNG encoding: ") + spng_strerror(e));
  }
  size_t length = 0;
  int error = 0;
  std::unique_ptr<void, FreeRelease> png{spng_get_png_buffer(ctx.get(), &length, &error)};
  if (!png) return std::unexpected(std::string("PNG encoding: ") + spng_strerror(error));
  const auto* bytes = static_cast<const uint8_t*>(png.get());
  return std::vector<uint8_t>(bytes, bytes + length);
}

std::expected<void, std::string> write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) return std::unexpected("cannot write " + path.string());
  return {};
}

}  // namespace ostrel::art
