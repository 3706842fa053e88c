#include "core/widgets/knob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/canvas.h"

namespace orvane::core {
namespace {

// The sweep: value 0 at SWEEP_START, value 1 at SWEEP_START + SWEEP.
constexpr float SWEEP_START = -135.0f;
constexpr float SWEEP = 270.0f;
// Below this the value arc would be a lone dot of round caps.
constexpr float MIN_VALUE_ARC = 0.01f;

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

// The point at `degrees` clockwise from straight up and `distance` from `centre`.
Point at_angle(Point centre, float distance, float degrees) {
  const float a = radians(degrees);
  return {centre.x + distance * std::sin(a), centre.y - distance * std::cos(a)};
}

float angle_of(float normalised) { return SWEEP_START + SWEEP * std::clamp(normalised, 0.0f, 1.0f); }

}  // namespace

std::vector<Point> Knob::arc(Point centre, float radius, float start, float end, float density) {
  // fmax and fmin drop a NaN operand, so a broken input still gives a short, finite arc.
  const float wanted = std::ceil(std::fabs(end - start) * radians(1.0f) * density * radius / 3.0f);
  const auto segments = static_cast<int>(std::fmin(std::fmax(wanted, 2.0f), 512.0f));
  std::vector<Point> points;
  points.reserve(static_cast<size_t>(segments) + 1);
  for (int i = 0; i <= segments; ++i) {
    points.push_back(at_angle(centre, radius, start + (end - start) * static_cast<float>(i) / segments));
  }
  return points;
}

void Knob::draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) {
  const float r = std::min(rect.w, rect.h) / 2.0f;
  const Point centre{rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f};
  const float density = transform.density();
  const float arc_radius = 0.88f * r;
  const float arc_width = 0.12f * r;
  const bool hot = state.hovered || state.pressed;
  Canvas canvas(target, transform);

  // Step 1: the track over the whole sweep.
  canvas.polyline(arc(centre, arc_radius, SWEEP_START, SWEEP_START + SWEEP, density));
  canvas.stroke(colours.track, arc_width, Cap::Round);

  // Step 2: the value arc from the origin, so a bipolar value grows both ways from the top.
  const float value_angle = angle_of(state.value);
  const float origin_angle = angle_of(state.origin);
  const float from = std::min(value_angle, origin_angle);
  const float to = std::max(value_angle, origin_angle);
  if (to - from > MIN_VALUE_ARC) {
    canvas.polyline(arc(centre, arc_radius, from, to, density));
    canvas.stroke(colours.value, arc_width, Cap::Round);
  }

  // Step 3: the body.
  canvas.circle(centre, 0.66f * r);
  canvas.fill(hot ? colours.body_hot : colours.body);

  // Step 4: the pointer, lit while the knob is being turned.
  const Point pointer[] = {at_angle(centre, 0.18f * r, value_angle), at_angle(centre, 0.56f * r, value_angle)};
  canvas.polyline(pointer);
  canvas.stroke(state.pressed ? colours.value : colours.pointer, 0.09f * r, Cap::Round);
}

}  // namespace orvane::core
