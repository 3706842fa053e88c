#include "core/raster/resample.h"

#include <algorithm>

#include "base/fatal.h"
#include "core/cairo_image.h"
#include "core/raster/raster_stats.h"

namespace orvane::core {
namespace {

// A cubic kernel has negative lobes, so next to a translucent edge a colour channel can
// overshoot its alpha. Such a word is not a premultiplied colour at all: source-over adds
// it to what is beneath and saturates, which lights a fringe around the sprite.
void keep_premultiplied(Image& image) {
  for (uint32_t& word : image.words()) {
    const uint32_t a = alpha_of(word);
    word = argb(a, std::min(red_of(word), a), std::min(green_of(word), a), std::min(blue_of(word), a));
  }
}

}  // namespace

Image resample(const Image& source, uint32_t width, uint32_t height) {
  if (source.width() == 0 || source.height() == 0 || width == 0 || height == 0) {
    base::fatal("resample needs images of at least 1x1 pixels: make the target size at least 1");
  }
  ++RASTER_STATS.resamples;
  Image result(width, height);
  {
    const SurfacePtr from = source_over(source);
    const SurfacePtr to = surface_over(result.pixels());
    const ContextPtr cr(cairo_create(to.get()));
    cairo_scale(cr.get(), static_cast<double>(width) / source.width(), static_cast<double>(height) / source.height());
    cairo_set_source_surface(cr.get(), from.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BEST);
    // Edge pixels repeat outwards instead of fading into transparency, so an opaque image
    // stays opaque up to its border.
    cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    cairo_surface_flush(to.get());
  }
  keep_premultiplied(result);
  return result;
}

}  // namespace orvane::core
