/*
 * Turns a value into an angle and a choice of skin layers. A positive step selects an upright body
 * frame under a rotated pointer; without one, the layer count decides between a body with an
 * optional pointer and a film strip. The two frame functions are pure index arithmetic.
 */
#include "core/widgets/sprite_knob.h"

#include <algorithm>
#include <cmath>

#include "core/canvas.h"
#include "core/geom.h"

namespace orvane::core {
namespace {

// Nearest integer, halves away from zero; NaN counts as 0 and the far ends clamp.
size_t nearest_index(float x) { return static_cast<size_t>(std::max(saturate_i32(std::round(x)), 0)); }

}  // namespace

// With 11 layers and a step of 30, an angle of -3 wraps to 27 and gives layer 10. An angle of 29
// rounds up to 10, which the modulo brings back to layer 1, as the cycle is closed.
size_t SpriteKnob::body_frame(float angle, float step, size_t layers) {
  if (layers <= 1) return 1;
  // The angle within the current cycle, in [0, step]: fmod keeps the sign of the angle.
  float within = std::fmod(angle, step);
  if (within < 0.0f) within += step;
  const size_t frames = layers - 1;
  return nearest_index(within / step * static_cast<float>(frames)) % frames + 1;
}

size_t SpriteKnob::film_frame(float v, size_t layers) {
  const size_t last = layers == 0 ? 0 : layers - 1;
  // With 101 layers, a value of 0.5 shows layer 50.
  return std::min(nearest_index(static_cast<float>(last) * v), last);
}

void SpriteKnob::draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) {
  const float v = std::clamp(state.value, 0.0f, 1.0f);
  // The middle value points straight up: a sweep of 270 runs from -135 to 135.
  const float angle = sweep_ * (v - 0.5f);
  const Point corner{rect.x, rect.y};
  const Point centre{rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f};

  auto raster = raster_->borrow_mut(SKIN_RASTER_IN_USE);
  const float density = transform.density();
  raster->prepare(density);
  const size_t n = raster->layer_count();
  Canvas canvas(target, transform);
  if (step_ > 0.0f) {
    raster->draw(canvas, body_frame(angle, step_, n), corner, density);
    raster->draw_rotated(canvas, 0, corner, density, angle, centre);
  } else if (n < 3) {
    raster->draw(canvas, 0, corner, density);
    if (n == 2) raster->draw_rotated(canvas, 1, corner, density, angle, centre);
  } else {
    raster->draw(canvas, film_frame(v, n), corner, density);
  }
}

}  // namespace orvane::core
