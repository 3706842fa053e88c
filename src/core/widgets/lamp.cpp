/*
 * Fills one rounded rectangle, coloured by the value first and the pointer state second.
 */
#include "core/widgets/lamp.h"

#include <algorithm>

#include "core/canvas.h"

namespace orvane::core {

void Lamp::draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) {
  const float d = 0.12f * std::min(rect.w, rect.h);
  const Rect lamp{rect.x + d, rect.y + d, rect.w - 2.0f * d, rect.h - 2.0f * d};
  const bool hot = state.hovered || state.pressed;
  // Hovering or pressing shows only below 0.5; a lit lamp keeps its colour.
  const Rgba& colour = state.value >= 0.5f ? colours.on : hot ? colours.off_hot : colours.off;
  Canvas canvas(target, transform);
  canvas.rounded_rect(lamp, 0.2f * std::min(lamp.w, lamp.h));
  canvas.fill(colour);
}

}  // namespace orvane::core
