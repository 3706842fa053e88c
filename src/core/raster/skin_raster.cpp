#include "core/raster/skin_raster.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "base/fatal.h"
#include "core/cairo_image.h"

namespace orvane::core {
namespace {

constexpr Rgba TRANSPARENT{0.0f, 0.0f, 0.0f, 0.0f};

// Moves the context's user space onto the image's pixels: origin at `corner`, one unit per
// image pixel. The layer images are made at `density`, so they cover their logical size.
void into_image_space(cairo_t* cr, Point corner, float density) {
  cairo_translate(cr, corner.x, corner.y);
  cairo_scale(cr, 1.0 / density, 1.0 / density);
}

void use_as_source(cairo_t* cr, cairo_surface_t* image) {
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// Composites the source over the image's inked part instead of the whole target: a knob's
// pointer is a thin line, and a rotated source costs a filtered lookup for every pixel
// composited. The clip is the device-aligned box around the (possibly rotated) ink, grown
// so that every pixel the filter could tint from the ink lies inside it: the result is the
// same as painting everything.
void paint_ink(cairo_t* cr, const PixelRect& ink) {
  constexpr double MARGIN = 2.0;
  double left = INFINITY;
  double top = INFINITY;
  double right = -INFINITY;
  double bottom = -INFINITY;
  for (const double x : {ink.x - MARGIN, ink.x + ink.w + MARGIN}) {
    for (const double y : {ink.y - MARGIN, ink.y + ink.h + MARGIN}) {
      double dx = x;
      double dy = y;
      cairo_user_to_device(cr, &dx, &dy);
      left = std::min(left, dx);
      top = std::min(top, dy);
      right = std::max(right, dx);
      bottom = std::max(bottom, dy);
    }
  }
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, std::floor(left), std::floor(top), std::ceil(right) - std::floor(left),
                  std::ceil(bottom) - std::floor(top));
  cairo_clip(cr);
  cairo_paint(cr);
}

}  // namespace

SkinRaster::SkinRaster(const Skin& skin) : skin_(&skin) {
  layers_.reserve(skin.layers.size());
  for (const Asset& layer : skin.layers) layers_.emplace_back(layer, TRANSPARENT);
}

void SkinRaster::prepare(float density) {
  if (density_ && std::bit_cast<uint32_t>(*density_) == std::bit_cast<uint32_t>(density)) return;
  density_ = density;
  for (const EmbeddedRaster& layer : layers_) layer.want(density);
}

const Image& SkinRaster::layer(size_t index, float density) {
  if (index >= layers_.size()) {
    base::fatal(fmt::format("skin \"{}\" has no layer {}: give the skin every layer its widget draws",
                            skin_->name, index));
  }
  return layers_[index].faceplate(density);
}

void SkinRaster::drop_other_densities(float density) {
  for (EmbeddedRaster& layer : layers_) layer.drop_other_scales(density);
}

size_t SkinRaster::cached_bytes() const {
  size_t bytes = 0;
  for (const EmbeddedRaster& layer : layers_) bytes += layer.cached_bytes();
  return bytes;
}

void SkinRaster::draw(Canvas& canvas, size_t index, Point corner, float density) {
  const SurfacePtr image = source_over(layer(index, density));
  const PixelRect ink = layers_[index].ink();
  if (ink.w == 0) return;
  cairo_t* cr = canvas.get();
  cairo_save(cr);
  into_image_space(cr, corner, density);
  use_as_source(cr, image.get());
  paint_ink(cr, ink);
  cairo_restore(cr);
}

void SkinRaster::draw_rotated(Canvas& canvas, size_t index, Point corner, float density, float degrees,
                              Point centre) {
  const SurfacePtr image = source_over(layer(index, density));
  const PixelRect ink = layers_[index].ink();
  if (ink.w == 0) return;
  cairo_t* cr = canvas.get();
  cairo_save(cr);
  // With y pointing down, a positive Cairo angle turns clockwise on screen.
  cairo_translate(cr, centre.x, centre.y);
  cairo_rotate(cr, degrees * std::numbers::pi / 180.0);
  cairo_translate(cr, -centre.x, -centre.y);
  into_image_space(cr, corner, density);
  use_as_source(cr, image.get());
  paint_ink(cr, ink);
  cairo_restore(cr);
}

void SkinRaster::fill(Canvas& canvas, size_t index, Point corner, float density, const Rect& area) {
  const SurfacePtr image = source_over(layer(index, density));
  cairo_t* cr = canvas.get();
  cairo_save(cr);
  // The pattern locks to the space in effect when it is set; the area is then outlined
  // back in logical units.
  cairo_matrix_t logical;
  cairo_get_matrix(cr, &logical);
  into_image_space(cr, corner, density);
  use_as_source(cr, image.get());
  cairo_set_matrix(cr, &logical);
  cairo_new_path(cr);
  cairo_rectangle(cr, area.x, area.y, area.w, area.h);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace orvane::core
