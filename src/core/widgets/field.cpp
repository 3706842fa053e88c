#include "core/widgets/field.h"

#include <algorithm>

#include "core/canvas.h"

namespace orvane::core {
namespace {

constexpr float CORNER_RADIUS = 3.0f;
constexpr float CHEVRON_WIDTH = 1.4f;

}  // namespace

void Field::draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) {
  // Half a device pixel in, a one-pixel line sits exactly on the outermost pixel row at
  // any scale instead of smearing across two.
  const float s = transform.sx;
  const float inset = 0.5f / s;
  const Rect frame{rect.x + inset, rect.y + inset, rect.w - 2.0f * inset, rect.h - 2.0f * inset};
  const bool hot = state.hovered || state.pressed;
  Canvas canvas(target, transform);
  canvas.rounded_rect(frame, CORNER_RADIUS);
  canvas.fill(hot ? colours.background_hot : colours.background);
  canvas.rounded_rect(frame, CORNER_RADIUS);
  canvas.stroke(colours.outline, 1.0f / s, Cap::Butt);

  const float q = std::min(rect.h, 16.0f);
  const float c = std::max(0.18f * q, 2.0f);
  const float cx = rect.x + rect.w - q / 2.0f;
  const float cy = rect.y + rect.h / 2.0f;
  const Point chevron[] = {{cx - c, cy - c / 2.0f}, {cx, cy + c / 2.0f}, {cx + c, cy - c / 2.0f}};
  canvas.polyline(chevron);
  canvas.stroke(colours.chevron, CHEVRON_WIDTH, Cap::Round);
}

}  // namespace orvane::core
