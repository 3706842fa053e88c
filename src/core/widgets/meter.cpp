#include "core/widgets/meter.h"

#include <algorithm>
#include <cstdint>

#include "core/canvas.h"

namespace orvane::core {
namespace {

Rgba mix(const Rgba& from, const Rgba& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

// A column's horizontal extent, on whole pixels.
struct Span {
  float start;
  float end;
};

}  // namespace

Rgba Meter::zone_colour(const MeterStyle& style, float db) {
  if (db <= style.green_stop) return style.green;
  if (db <= style.amber_stop) {
    return mix(style.green, style.amber, (db - style.green_stop) / (style.amber_stop - style.green_stop));
  }
  if (db <= style.red_stop) return mix(style.amber, style.red, (db - style.amber_stop) / (style.red_stop - style.amber_stop));
  return style.red;
}

void Meter::draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState&) {
  const MeterStyle& s = style;
  const uint16_t n = std::max<uint16_t>(s.segments, 1);
  // A control too small for its gaps shows no segments rather than painting outside.
  const float segment = std::max((rect.h - static_cast<float>(n - 1) * s.gap) / n, 0.0f);
  const float step = (s.top - s.floor) / n;
  const float column = std::max((rect.w - s.gap) / 2.0f, 0.0f);
  const MeterReading& shown = *reading;

  // Edges at fractional pixels would blur the gaps into half-lit bands, or close them, at
  // small zooms: every edge goes to the nearest pixel edge, and a gap that would round away
  // keeps one pixel.
  const float pixel_x = s.gap > 0.0f ? 1.0f / transform.sx : 0.0f;
  const float pixel_y = s.gap > 0.0f ? 1.0f / transform.sy : 0.0f;
  const float left_end = transform.pixel_edge_x(rect.x + column);
  const Span columns[2] = {
      {transform.pixel_edge_x(rect.x), left_end},
      {std::max(transform.pixel_edge_x(rect.x + column + s.gap), left_end + pixel_x), transform.pixel_edge_x(rect.x + rect.w)},
  };

  Canvas canvas(target, transform);
  for (uint32_t side = 0; side < 2; ++side) {
    // One channel shows in both columns.
    const uint32_t channel = shown.channels == 1 ? 0 : side;
    const bool present = channel < shown.channels;
    const float level = shown.level[channel];
    const float hold = shown.hold[channel];
    const Span across = columns[side];
    float below = 0.0f;  // the top edge of the segment underneath
    for (uint16_t i = 0; i < n; ++i) {
      const float bottom_db = s.floor + static_cast<float>(i) * step;
      const Rgba zone = zone_colour(s, bottom_db + step / 2.0f);
      // The hold marker lights the one segment that contains it.
      const bool lit = present && (bottom_db < level || (bottom_db < hold && hold <= bottom_db + step));
      const float top = rect.y + rect.h - static_cast<float>(i + 1) * segment - static_cast<float>(i) * s.gap;
      const float y0 = transform.pixel_edge_y(top);
      float y1 = transform.pixel_edge_y(top + segment);
      if (i > 0) y1 = std::min(y1, below - pixel_y);
      below = y0;
      if (y1 <= y0 || across.end <= across.start) continue;
      canvas.rect({across.start, y0, across.end - across.start, y1 - y0});
      canvas.fill(lit ? zone : mix(s.background, zone, s.unlit));
    }
  }
}

}  // namespace orvane::core
