#include "artwork/canvas.h"

#include "base/fatal.h"

namespace ostrel::art {

Canvas::Canvas(Extent size, double density)
    : size_(size),
      density_(density),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::lround(size.w * density)),
                                          static_cast<int>(std::lround(size.h * density)))),
      cr_(cairo_create(surface_.get())) {
  if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) {
    orvane::base::fatal("ostrel-artwork: cannot make an image surface (out of memory?)");
  }
  cairo_scale(cr_.get(), density, density);

  // Outlines hinted only vertically and advances left unhinted: baselines land on the
  // pixel grid at every density while letter spacing stays the same at all three.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr_.get(), options);
  cairo_font_options_destroy(options);
}

}  // namespace ostrel::art
