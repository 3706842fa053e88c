#include "artwork/shadow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "artwork/cairo_owner.h"

namespace ostrel::art {
namespace {

std::vector<double> gaussian_kernel(double sigma) {
  const int radius = std::max(1, static_cast<int>(std::ceil(3.0 * sigma)));
  std::vector<double> k(2 * radius + 1);
  double sum = 0.0;
  for (int i = -radius; i <= radius; ++i) {
    k[i + radius] = std::exp(-0.5 * (i * i) / (sigma * sigma));
    sum += k[i + radius];
  }
  for (double& v : k) v /= sum;
  return k;
}

// One pass along rows (step 1) or columns (step = width) of a w x h plane.
void convolve(std::vector<double>& plane, int w, int h, const std::vector<double>& k, bool rows) {
  const int radius = static_cast<int>(k.size() / 2);
  const int lines = rows ? h : w;
  const int length = rows ? w : h;
  const int step = rows ? 1 : w;
  std::vector<double> line(length);
  for (int l = 0; l < lines; ++l) {
    const int base = rows ? l * w : l;
    for (int i = 0; i < length; ++i) line[i] = plane[base + i * step];
    for (int i = 0; i < length; ++i) {
      double acc = 0.0;
      for (int j = std::max(0, i - radius); j <= std::min(length - 1, i + radius); ++j) {
        acc += line[j] * k[j - i + radius];
      }
      plane[base + i * step] = acc;
    }
  }
}

// Spreads an A8 image in place by a Gaussian of `sigma` pixels, cut off at three sigma:
// beyond that reach a shadow is exactly transparent, which keeps sprite corners clear.
void blur_alpha(cairo_surface_t* a8, double sigma) {
  if (sigma <= 0.0) return;
  cairo_surface_flush(a8);
  const int w = cairo_image_surface_get_width(a8);
  const int h = cairo_image_surface_get_height(a8);
  const int stride = cairo_image_surface_get_stride(a8);
  unsigned char* data = cairo_image_surface_get_data(a8);

  std::vector<double> plane(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) plane[y * w + x] = data[y * stride + x];
  }
  const std::vector<double> k = gaussian_kernel(sigma);
  convolve(plane, w, h, k, true);
  convolve(plane, w, h, k, false);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      data[y * stride + x] = static_cast<unsigned char>(std::clamp(std::lround(plane[y * w + x]), 0L, 255L));
    }
  }
  cairo_surface_mark_dirty(a8);
}

}  // namespace

void cast_shadow(cairo_t* cr, const Shape& shape, const Shadow& shadow) {
  // Step 1: record the shape, displaced, in device pixels to learn where it lands.
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_matrix_translate(&m, shadow.dx, shadow.dy);
  Surface recording{cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr)};
  {
    Context rc{cairo_create(recording.get())};
    cairo_set_matrix(rc.get(), &m);
    shape(rc.get());
  }
  double ix, iy, iw, ih;
  cairo_recording_surface_ink_extents(recording.get(), &ix, &iy, &iw, &ih);
  if (iw <= 0.0 || ih <= 0.0) return;

  // Step 2: rasterise it into a mask with room for the blur's reach on every side.
  double sx = 1.0, sy = 0.0;
  cairo_user_to_device_distance(cr, &sx, &sy);
  const double sigma = shadow.blur * std::hypot(sx, sy);
  const int margin = static_cast<int>(std::ceil(3.0 * sigma)) + 1;
  const int x0 = static_cast<int>(std::floor(ix)) - margin;
  const int y0 = static_cast<int>(std::floor(iy)) - margin;
  const int w = static_cast<int>(std::ceil(ix + iw)) + margin - x0;
  const int h = static_cast<int>(std::ceil(iy + ih)) + margin - y0;
  Surface mask{cairo_image_surface_create(CAIRO_FORMAT_A8, w, h)};
  {
    Context mc{cairo_create(mask.get())};
    cairo_set_source_surface(mc.get(), recording.get(), -x0, -y0);
    cairo_paint(mc.get());
  }

  // Step 3: soften it and paint the colour through it.
  blur_alpha(mask.get(), sigma);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  set_source(cr, shadow.colour);
  cairo_mask_surface(cr, mask.get(), x0, y0);
  cairo_restore(cr);
}

}  // namespace ostrel::art
