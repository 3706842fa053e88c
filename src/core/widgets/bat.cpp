#include "core/widgets/bat.h"

#include <algorithm>
#include <cmath>

#include "core/canvas.h"

namespace orvane::core {

void Bat::draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) {
  const float r = std::min(rect.w, rect.h) / 2.0f;
  const Point centre{rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f};
  const float v = std::clamp(state.value, 0.0f, 1.0f);
  const Rgba& lever = state.pressed ? colours.lever_pressed : colours.lever;
  const float lever_width = 0.22f * r;
  Canvas canvas(target, transform);

  canvas.circle(centre, 0.45f * r);
  canvas.fill(colours.base);

  // The middle position owns the half of the range nearest 0.5, matching where a
  // three-step value rounds to the middle.
  if (state.steps == 3 && std::fabs(v - 0.5f) < 0.25f) {
    canvas.circle(centre, 0.8f * lever_width);
    canvas.fill(lever);
    return;
  }
  const float reach = v >= 0.5f ? -0.85f * r : 0.85f * r;
  const Point line[] = {centre, {centre.x, centre.y + reach}};
  canvas.polyline(line);
  canvas.stroke(lever, lever_width, Cap::Round);
}

}  // namespace orvane::core
