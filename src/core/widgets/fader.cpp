/*
 * Paints a vertical fader in two passes, the slot first so that the thumb covers the end of the
 * lit part. Both passes clamp the value and take their measures from FaderGeometry for the same
 * rectangle, which keeps fill and thumb aligned.
 */
#include "core/widgets/fader.h"

#include <algorithm>

#include "core/canvas.h"
#include "core/fader_geometry.h"

namespace orvane::core {

void Fader::draw_slot(const Pixels& target, const Rect& rect, const Transform& transform,
                      const ControlState& state, const Colours& colours) {
  const FaderGeometry geometry = FaderGeometry::of(rect);
  const float v = std::clamp(state.value, 0.0f, 1.0f);
  // Never thinner than one logical unit: at width 4, 0.72 becomes 1.
  const float g = std::max(0.18f * rect.w, 1.0f);
  const float cx = rect.x + rect.w / 2.0f;
  Canvas canvas(target, transform);
  canvas.fill_rounded(colours.slot, {cx - g / 2.0f, rect.y + geometry.t / 2.0f, g, rect.h - geometry.t});

  // Half a thumb height below the top edge draw_thumb computes, so the fill ends at the thumb's
  // centre.
  const float py = (1.0f - v) * geometry.travel() + rect.y + geometry.t / 2.0f;
  const float bottom = rect.y + rect.h - geometry.t / 2.0f;
  // Skipped when no height is left to fill.
  if (bottom > py) canvas.fill_rounded(colours.value, {cx - g / 2.0f, py, g, bottom - py});
}

void Fader::draw_thumb(Canvas& canvas, const Rect& rect, float value, const Rgba& thumb, const Rgba& grip) {
  const FaderGeometry geometry = FaderGeometry::of(rect);
  const float top = rect.y + geometry.travel() * (1.0f - std::clamp(value, 0.0f, 1.0f));
  canvas.fill_rounded(thumb, {rect.x, top, rect.w, geometry.t});
  const float k = std::max(0.12f * geometry.t, 1.0f);
  canvas.fill_rounded(grip, {rect.x + 0.15f * rect.w, top + geometry.t / 2.0f - k / 2.0f, 0.7f * rect.w, k});
}

void Fader::draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) {
  draw_slot(target, rect, transform, state, colours);
  Canvas canvas(target, transform);
  const bool hot = state.hovered || state.pressed;
  // Hovering changes only the thumb; pressing also lights the grip.
  draw_thumb(canvas, rect, state.value, hot ? colours.thumb_hot : colours.thumb,
             state.pressed ? colours.value : colours.grip);
}

}  // namespace orvane::core
