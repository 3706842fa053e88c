/*
 * Paints a stepped fader in two passes: the slot with its tick bars first, then the thumb, so the
 * thumb covers whatever lies beneath it. The slot pass is static and takes its palette as an
 * argument, so it also works without a selector object. Both passes use the fader geometry, which
 * keeps ticks and thumb on one travel.
 */
#include "core/widgets/selector.h"

#include <algorithm>

#include "core/canvas.h"
#include "core/fader_geometry.h"
#include "core/widgets/fader.h"

namespace orvane::core {

void Selector::draw_slot(const Pixels& target, const Rect& rect, const Transform& transform,
                         const ControlState& state, const Colours& colours) {
  const FaderGeometry geometry = FaderGeometry::of(rect);
  const float g = std::max(0.18f * rect.w, 1.0f);
  const float cx = rect.x + rect.w / 2.0f;
  Canvas canvas(target, transform);
  canvas.fill_rounded(colours.slot, {cx - g / 2.0f, rect.y + geometry.t / 2.0f, g, rect.h - geometry.t});

  // A control with fewer than three steps is continuous or a switch: mark both ends.
  const int n = state.steps < 3 ? 2 : state.steps;
  const float k = std::max(0.012f * rect.h, 1.0f);
  // Each bar stops half a slot width short of the slot: at a width of 100, g is 18, the bars cover
  // 0 to 32 and 68 to 100, and the slot 41 to 59.
  const float bar = rect.w / 2.0f - g;
  for (int i = 0; i < n; ++i) {
    // n is at least 2, so the divisor is never zero.
    const float along = std::min(static_cast<float>(i) / static_cast<float>(n - 1), 1.0f);
    const float line = (1.0f - along) * geometry.travel() + rect.y + geometry.t / 2.0f;
    canvas.fill_rounded(colours.ticks, {rect.x, line - k / 2.0f, bar, k});
    canvas.fill_rounded(colours.ticks, {cx + g, line - k / 2.0f, bar, k});
  }
}

void Selector::draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) {
  draw_slot(target, rect, transform, state, colours);
  Canvas canvas(target, transform);
  const bool hot = state.hovered || state.pressed;
  Fader::draw_thumb(canvas, rect, state.value, hot ? colours.thumb_hot : colours.thumb,
                    state.pressed ? colours.accent : colours.grip);
}

}  // namespace orvane::core
