/*
 * Turns a finished Cairo image into PNG bytes in memory and, as a separate step, puts bytes on
 * disk, so the same writer also serves the generated text sources.
 */
#include "artwork/png_file.h"

#include <fstream>

#include "core/raster/png.h"

namespace ostrel::art {

std::expected<std::vector<uint8_t>, std::string> encode_png(cairo_surface_t* image) {
  cairo_surface_flush(image);
  // Borrows Cairo's memory without copying, hence the flush first; the stride goes from bytes to
  // pixels, so 400 becomes 100.
  const orvane::core::Pixels pixels{
      reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image)),
      static_cast<uint32_t>(cairo_image_surface_get_width(image)),
      static_cast<uint32_t>(cairo_image_surface_get_height(image)),
      static_cast<uint32_t>(cairo_image_surface_get_stride(image)) / 4};
  auto png = orvane::core::encode_png(pixels);
  if (!png) return std::unexpected("PNG encoding: " + png.error());
  return png;
}

std::expected<void, std::string> write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing before the test makes a failed final flush count; a failed open ends up here too.
  out.close();
  if (!out) return std::unexpected("cannot write " + path.string());
  return {};
}

}  // namespace ostrel::art
