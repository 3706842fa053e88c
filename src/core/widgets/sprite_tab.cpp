/*
 * Shows one skin layer per tab look, picked from the selection and, given four layers, from the
 * value too.
 */
#include "core/widgets/sprite_tab.h"

#include <algorithm>

#include "core/canvas.h"

namespace orvane::core {

size_t SpriteTab::look(bool selected, float v, size_t layers) {
  const size_t shown = selected ? 1 : 0;
  if (layers < 4) return shown;
  // Layers pair up as unselected off and lit, then selected off and lit: selected at 0.7 gives
  // layer 3.
  return 2 * shown + (v >= 0.5f ? 1 : 0);
}

void SpriteTab::draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) {
  auto raster = raster_->borrow_mut(SKIN_RASTER_IN_USE);
  const float density = transform.density();
  raster->prepare(density);
  const size_t layer = look(state.selected, std::clamp(state.value, 0.0f, 1.0f), raster->layer_count());
  Canvas canvas(target, transform);
  raster->draw(canvas, layer, {rect.x, rect.y}, density);
}

}  // namespace orvane::core
