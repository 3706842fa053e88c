#include "core/cairo_image.h"

#include <fmt/format.h>

#include "base/fatal.h"

namespace orvane::core {
namespace {

SurfacePtr checked(cairo_surface_t* surface, uint32_t width, uint32_t height) {
  SurfacePtr owned(surface);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    base::fatal(fmt::format("Cairo cannot draw an image of {}x{} pixels ({}): keep the editor's scale within "
                            "its zoom range",
                            width, height, cairo_status_to_string(cairo_surface_status(surface))));
  }
  return owned;
}

}  // namespace

SurfacePtr surface_over(const Pixels& pixels) {
  return checked(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.words),
                                                     CAIRO_FORMAT_ARGB32, static_cast<int>(pixels.width),
                                                     static_cast<int>(pixels.height),
                                                     static_cast<int>(pixels.stride * sizeof(uint32_t))),
                 pixels.width, pixels.height);
}

SurfacePtr source_over(const Image& image) {
  // Cairo's signature takes writable data for every surface; a source is only read.
  auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.words().data()));
  return checked(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, static_cast<int>(image.width()),
                                                     static_cast<int>(image.height()),
                                                     static_cast<int>(image.width() * sizeof(uint32_t))),
                 image.width(), image.height());
}

}  // namespace orvane::core
