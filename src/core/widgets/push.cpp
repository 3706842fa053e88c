/*
 * Lays a rounded veil over a control while it is hovered or pressed; the pressed colour wins when
 * both hold.
 */
#include "core/widgets/push.h"

#include <algorithm>

#include "core/canvas.h"

namespace orvane::core {

void Push::draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) {
  if (!state.pressed && !state.hovered) return;
  Canvas canvas(target, transform);
  canvas.rounded_rect(rect, 0.2f * std::min(rect.w, rect.h));
  canvas.fill(state.pressed ? colours.pressed : colours.hover);
}

}  // namespace orvane::core
