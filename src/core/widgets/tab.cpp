#include "core/widgets/tab.h"

#include "core/canvas.h"

namespace orvane::core {

void Tab::draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) {
  const float radius = 0.2f * rect.h;
  Canvas canvas(target, transform);
  canvas.rounded_rect(rect, radius);
  canvas.fill(state.selected ? colours.background_selected : colours.background);
  canvas.rounded_rect(rect, radius);
  canvas.stroke(colours.outline, 1.0f, Cap::Butt);

  const float e = 0.3f * rect.h;
  const float cy = rect.y + rect.h / 2.0f;
  canvas.rounded_rect({rect.x + rect.w - 1.8f * e, cy - 0.5f * e, e, e}, 0.5f * e);
  canvas.fill(state.value >= 0.5f ? colours.lamp_on : colours.lamp_off);
}

}  // namespace orvane::core
