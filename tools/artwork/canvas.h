#pragma once
// One picture at one density: an ARGB32 image whose context is scaled so that drawings
// are written in logical units (the 1x pixels) and rasterised at the density's resolution.

#include <cairo.h>

#include <cmath>

#include "artwork/cairo_owner.h"

namespace ostrel::art {

/// A logical width and height.
struct Extent {
  double w = 0.0;
  double h = 0.0;
};

/// A transparent image of `size` logical units at `density` pixels per unit.
class Canvas {
 public:
  Canvas(Extent size, double density);

  cairo_t* cr() const { return cr_.get(); }
  cairo_surface_t* surface() const { return surface_.get(); }
  double density() const { return density_; }
  Extent size() const { return size_; }

  /// The pixel edge nearest to the logical coordinate: where sharp edges belong.
  double snap(double v) const { return std::round(v * density_) / density_; }
  /// One image pixel in logical units.
  double pixel() const { return 1.0 / density_; }

 private:
  Extent size_;
  double density_;
  Surface surface_;
  Context cr_;
};

}  // namespace ostrel::art
