#include "core/widgets/sprite_switch.h"

#include <algorithm>
#include <cmath>

#include "core/canvas.h"
#include "core/geom.h"

namespace orvane::core {

size_t SpriteSwitch::position(float v, size_t layers) {
  if (layers <= 2) return v >= 0.5f ? 1 : 0;
  // v lies in 0..1 (NaN counts as 0), so the position is never past the last layer.
  return static_cast<size_t>(std::max(saturate_i32(std::round(static_cast<float>(layers - 1) * v)), 0));
}

void SpriteSwitch::draw(const Pixels& target, const Rect& rect, const Transform& transform,
                        const ControlState& state) {
  auto raster = raster_->borrow_mut(SKIN_RASTER_IN_USE);
  const float density = transform.density();
  raster->prepare(density);
  const size_t layer = position(std::clamp(state.value, 0.0f, 1.0f), raster->layer_count());
  Canvas canvas(target, transform);
  raster->draw(canvas, layer, {rect.x, rect.y}, density);
}

}  // namespace orvane::core
