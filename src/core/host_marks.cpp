#include "core/host_marks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/canvas.h"
#include "core/colour.h"

namespace orvane::core {
namespace {

constexpr Rgba MODULATION = Rgba::of(0x58, 0xD6, 0xF0);
constexpr size_t ARC_POINTS = 48;

// The point at normalised value `v` on a circle: 0 lower left, 1 lower right, 0.5 at the top.
Point on_rim(Point centre, float radius, float v) {
  const float degrees = MARK_SWEEP * (v - 0.5f);
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  return {centre.x + radius * std::sin(radians), centre.y - radius * std::cos(radians)};
}

Rgba colour_of(uint32_t argb) {
  return Rgba::of(static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
                  static_cast<uint8_t>(argb >> 24));
}

}  // namespace

void draw_host_marks(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state,
                     bool rotary) {
  const bool arc = rotary && state.modulated;
  if (!arc && state.indication == 0) return;
  Canvas canvas(target, transform);
  const float size = std::min(rect.w, rect.h);
  if (arc) {
    // Step 1: an arc just inside the rim from the value to the heard value, then a dot there.
    const Point centre{rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f};
    const float radius = size / 2.0f - 2.0f;
    const float from = std::clamp(state.value, 0.0f, 1.0f);
    const float to = std::clamp(*state.modulated, 0.0f, 1.0f);
    std::array<Point, ARC_POINTS> arc;
    for (size_t i = 0; i < ARC_POINTS; ++i) {
      arc[i] = on_rim(centre, radius, from + (to - from) * static_cast<float>(i) / (ARC_POINTS - 1));
    }
    canvas.polyline(arc);
    canvas.stroke(MODULATION, 2.0f, Cap::Round, Join::Round);
    canvas.circle(on_rim(centre, radius, to), 2.5f);
    canvas.fill(MODULATION);
  }
  if (state.indication != 0) {
    // Step 2: the host's dot in the top right corner, clear of the value arc.
    const float r = std::max(2.5f, size / 20.0f);
    canvas.circle({rect.x + rect.w - r - 1.0f, rect.y + r + 1.0f}, r);
    canvas.fill(colour_of(state.indication));
  }
}

}  // namespace orvane::core
