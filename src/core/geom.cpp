#include "core/geom.h"

#include <cmath>
#include <limits>

namespace orvane::core {

int32_t saturate_i32(float value) noexcept {
  if (std::isnan(value)) {
    return 0;
  }
  // 2^31 is exactly representable as a float while i32::MAX is not, so compare against
  // the power of two: anything at or above it no longer fits.
  constexpr float TWO_POW_31 = 2147483648.0f;
  if (value >= TWO_POW_31) {
    return std::numeric_limits<int32_t>::max();
  }
  if (value < -TWO_POW_31) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(value);
}

int32_t round_i32(float value) noexcept { return saturate_i32(std::round(value)); }

PixelRect Rect::to_physical(float scale) const noexcept {
  const int32_t left = saturate_i32(std::floor(x * scale));
  const int32_t top = saturate_i32(std::floor(y * scale));
  const int32_t right = saturate_i32(std::ceil((x + w) * scale));
  const int32_t bottom = saturate_i32(std::ceil((y + h) * scale));
  // Widen before subtracting: the extremes of the i32 range would overflow otherwise.
  const int64_t width = static_cast<int64_t>(right) - left;
  const int64_t height = static_cast<int64_t>(bottom) - top;
  return PixelRect{
      .x = left,
      .y = top,
      .w = static_cast<uint32_t>(width > 0 ? width : 0),
      .h = static_cast<uint32_t>(height > 0 ? height : 0),
  };
}

}  // namespace orvane::core
