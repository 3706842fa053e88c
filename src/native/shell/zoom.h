#pragma once
// The editor's zoom steps. Host size requests and stored zooms are snapped to these so
// that the faceplate artwork is only ever drawn at scales it was checked at.

#include <algorithm>
#include <array>

namespace orvane::native {

/// The zooms the editor window takes, smallest first.
inline constexpr std::array<float, 5> ZOOM_STEPS{0.75f, 1.0f, 1.25f, 1.5f, 2.0f};
static_assert(std::ranges::is_sorted(ZOOM_STEPS), "nearest_zoom's tie rule relies on ascending steps");

/// The zoom step nearest to factor; a tie goes to the smaller step, NaN to the smallest.
float nearest_zoom(float factor) noexcept;

/// The zoom step whose faceplate area best matches `width` x `height` for a faceplate of
/// `base_width` x `base_height` at zoom 1; 1 when the sizes give no finite ratio.
float zoom_for_size(double base_width, double base_height, double width, double height) noexcept;

/// A display scale kept within the zoom steps' range, so a stray setting (9.6 dpi, say)
/// cannot shrink the editor below or grow it past what its smallest and largest zooms give;
/// NaN gives 1.
double clamp_scale(double scale) noexcept;

}  // namespace orvane::native
