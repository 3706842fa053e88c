#include "native/shell/zoom.h"

#include <algorithm>
#include <cmath>

namespace orvane::native {

float nearest_zoom(float factor) noexcept {
  if (std::isnan(factor) || factor <= ZOOM_STEPS.front()) return ZOOM_STEPS.front();
  // Beyond the ends every distance may be infinite; the outermost step is still nearest.
  if (factor >= ZOOM_STEPS.back()) return ZOOM_STEPS.back();
  float best = ZOOM_STEPS.front();
  float best_distance = std::fabs(factor - best);
  // Steps ascend, so keeping the first of equal distances lets the smaller step win a tie.
  for (const float step : ZOOM_STEPS) {
    const float distance = std::fabs(factor - step);
    if (distance < best_distance) {
      best = step;
      best_distance = distance;
    }
  }
  return best;
}

float zoom_for_size(double base_width, double base_height, double width, double height) noexcept {
  // The geometric mean of the two ratios: a host that stretches one side more than the
  // other still lands on the step whose area is closest.
  const double factor = std::sqrt((width / base_width) * (height / base_height));
  return nearest_zoom(std::isfinite(factor) ? static_cast<float>(factor) : 1.0f);
}

double clamp_scale(double scale) noexcept {
  if (std::isnan(scale)) return 1.0;
  return std::clamp(scale, static_cast<double>(ZOOM_STEPS.front()), static_cast<double>(ZOOM_STEPS.back()));
}

}  // namespace orvane::native
