#pragma once
// Making an image of one size from an image of another, through Cairo.
//
// The filter is CAIRO_FILTER_BEST. Cairo's image backend maps its filters onto pixman's
// separable-convolution kernels, and on the Cairo this project builds with (1.16) BEST is
// the only one with a cubic kernel: a Catmull-Rom cubic for moderate enlargement (the
// 1.5x image shown at 2x, or the 2x one at 3x) and the same cubic widened to the
// reduction when shrinking, so small scales average instead of skipping pixels. GOOD and
// BILINEAR are linear filters and blur an enlarged faceplate's printing.

#include <cstdint>

#include "core/pixels.h"

namespace orvane::core {

/// `source` scaled into a new image of exactly `width` x `height` pixels with the cubic
/// filter; both sizes must be at least 1.
Image resample(const Image& source, uint32_t width, uint32_t height);

}  // namespace orvane::core
