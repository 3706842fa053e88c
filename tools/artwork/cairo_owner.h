#pragma once
// Move-only owners for the Cairo handles the generator creates, so that every early
// return releases what it made.

#include <cairo.h>

#include <memory>

namespace ostrel::art {

struct SurfaceRelease {
  void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
};
struct ContextRelease {
  void operator()(cairo_t* cr) const noexcept { cairo_destroy(cr); }
};
struct PatternRelease {
  void operator()(cairo_pattern_t* p) const noexcept { cairo_pattern_destroy(p); }
};
struct FontFaceRelease {
  void operator()(cairo_font_face_t* f) const noexcept { cairo_font_face_destroy(f); }
};

/// An owned image surface.
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
/// An owned drawing context.
using Context = std::unique_ptr<cairo_t, ContextRelease>;
/// An owned gradient, mesh or surface pattern.
using Pattern = std::unique_ptr<cairo_pattern_t, PatternRelease>;
/// An owned reference to a font face.
using FontFace = std::unique_ptr<cairo_font_face_t, FontFaceRelease>;

}  // namespace ostrel::art
