#pragma once
// Cairo handles over the editor's own pixel buffers. Images and pixel windows already are
// Cairo's premultiplied ARGB32, so a surface reads and writes them in place; these owners
// make sure every surface and context is released however a drawing step ends.

#include <cairo.h>

#include <memory>

#include "core/pixels.h"

namespace orvane::core {

/// Releases a Cairo surface.
struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
/// An owned Cairo surface.
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

/// Releases a Cairo context.
struct ContextRelease {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
/// An owned Cairo context.
using ContextPtr = std::unique_ptr<cairo_t, ContextRelease>;

/// A surface drawing into `pixels` in place; the pixels must outlive it.
SurfacePtr surface_over(const Pixels& pixels);

/// A surface for reading `image` as a drawing source; the image must outlive it and keep
/// its size. Nothing is ever drawn into it.
SurfacePtr source_over(const Image& image);

}  // namespace orvane::core
