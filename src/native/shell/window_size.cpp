#include "native/shell/window_size.h"

#include <cmath>

#include "core/damage.h"
#include "native/shell/zoom.h"

namespace orvane::native {
namespace {

constexpr double MAX_SIDE = MAX_WINDOW_SIDE;

// Half away from zero, as hosts round their own sizes.
double rounded(float logical, double scale) { return std::round(static_cast<double>(logical) * scale); }

bool side_fits(double pixels) { return pixels >= 1.0 && pixels <= MAX_SIDE; }

}  // namespace

uint32_t window_pixels(float logical, double scale) noexcept {
  const double pixels = rounded(logical, scale);
  if (!(pixels >= 1.0)) return 1;
  return pixels > MAX_SIDE ? MAX_WINDOW_SIDE : static_cast<uint32_t>(pixels);
}

bool scale_fits(core::Size base, double scale) noexcept {
  if (!std::isfinite(scale) || !(scale > 0.0)) return false;
  for (const float zoom : ZOOM_STEPS) {
    const core::Size logical{base.w * zoom, base.h * zoom};
    if (!side_fits(rounded(logical.w, scale)) || !side_fits(rounded(logical.h, scale))) return false;
    // The frame is sized in f32 from the zoom and scale together, which can land a pixel
    // away from the window near the limit.
    const core::PixelSize frame = core::frame_size_for(base, static_cast<float>(zoom * scale));
    if (frame.width > MAX_WINDOW_SIDE || frame.height > MAX_WINDOW_SIDE) return false;
  }
  return true;
}

}  // namespace orvane::native
