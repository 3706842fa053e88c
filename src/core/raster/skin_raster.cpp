#include "core/raster/skin_raster.h"

#include <fmt/format.h>

#include <bit>
#include <cstdint>
#include <numbers>

#include "base/fatal.h"
#include "core/raster/cairo_image.h"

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

void SkinRaster::draw(Canvas& canvas, size_t index, Point corner, float density) {
  const SurfacePtr image = source_over(layer(index, density));
  cairo_t* cr = canvas.get();
  cairo_save(cr);
  into_image_space(cr, corner, density);
  use_as_source(cr, image.get());
  cairo_paint(cr);
  cairo_restore(cr);
}

void SkinRaster::draw_rotated(Canvas& canvas, size_t index, Point corner, float density, float degrees,
                              Point centre) {
  const SurfacePtr image = source_over(layer(index, density));
  cairo_t* cr = canvas.get();
  cairo_save(cr);
  // With y pointing down, a positive Cairo angle turns clockwise on screen.
  cairo_translate(cr, centre.x, centre.y);
  cairo_rotate(cr, degrees * std::numbers::pi / 180.0);
  cairo_translate(cr, -centre.x, -centre.y);
  into_image_space(cr, corner, density);
  use_as_source(cr, image.get());
  cairo_paint(cr);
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
