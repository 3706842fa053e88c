#include "editor/ui/drawing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/canvas.h"
#include "editor/ui/theme.h"

namespace orvane::editor {
namespace {

// How near a placed dialog comes to the surface's edges.
constexpr float MARGIN = 2.0f;

}  // namespace

core::Rect on_device_grid(const core::Rect& rect, const core::Transform& transform) {
  const float left = transform.pixel_edge_x(rect.x);
  const float top = transform.pixel_edge_y(rect.y);
  return {left, top, transform.pixel_edge_x(rect.x + rect.w) - left, transform.pixel_edge_y(rect.y + rect.h) - top};
}

void fill_rounded(const core::Pixels& target, const core::Rect& rect, const core::Rgba& colour,
                  const core::Transform& transform) {
  core::Canvas canvas(target, transform);
  canvas.rounded_rect(on_device_grid(rect, transform), BOX_RADIUS);
  canvas.fill(colour);
}

void outline_in(const core::Pixels& target, const core::Rect& rect, const core::Rgba& colour,
                const core::Transform& transform, float width) {
  // The stroke is centred on its path, so the path runs half a width inside the edge: a
  // path on the edge itself would spread one pixel's worth over two at half strength.
  const core::Rect edge = on_device_grid(rect, transform);
  const core::Rect path{edge.x + width / 2.0f, edge.y + width / 2.0f, edge.w - width, edge.h - width};
  core::Canvas canvas(target, transform);
  canvas.rounded_rect(path, BOX_RADIUS);
  canvas.stroke(colour, width, core::Cap::Butt);
}

// Descent counts as negative here: with ascent 10, descent -2 and a box from 0 to 20, the baseline
// is 14 and the text spans 4 to 16, centred on 10.
float centred_baseline(const Lettering& lettering, float y, float h) {
  const text::LineMetrics m = lettering.metrics(TEXT_SIZE);
  return y + h / 2.0f + (m.ascent + m.descent) / 2.0f;
}

void label(const Lettering& lettering, const core::Pixels& target, std::string_view text, const core::Rect& rect,
           float x, const core::Rgba& colour, const core::Transform& transform) {
  lettering.draw(target, text, colour, TEXT_SIZE, transform, x, centred_baseline(lettering, rect.y, rect.h), rect);
}

void button(const Lettering& lettering, const core::Pixels& target, std::string_view text, const core::Rect& rect,
            bool hovered, bool primary, const core::Transform& transform) {
  const Theme& theme = current_theme();
  // A hovered primary button shows the wash over its accent.
  if (primary) fill_rounded(target, rect, theme.accent.rgba(), transform);
  if (hovered) fill_rounded(target, rect, theme.hover.rgba(), transform);
  // Comes after the fills, which would otherwise paint over the hairline.
  outline_in(target, rect, theme.line.rgba(), transform, 1.0f / transform.sx);
  // Centred by its width as drawn at this scale.
  const float width = lettering.width(text, TEXT_SIZE, transform.sx);
  // A label wider than the button starts left of it, and the clip to rect then cuts both ends.
  label(lettering, target, text, rect, rect.x + rect.w / 2.0f - width / 2.0f, theme.text.rgba(), transform);
}

void dots(const core::Pixels& target, const core::Rgba& colour, const core::Transform& transform, float cx, float cy) {
  constexpr float RADIUS = 1.2f;
  constexpr float SPACING = 4.0f;
  core::Canvas canvas(target, transform);
  for (const float dx : {-SPACING, 0.0f, SPACING}) {
    canvas.circle({cx + dx, cy}, RADIUS);
    canvas.fill(colour);
  }
}

void draw_close(const core::Pixels& target, const core::Rect& rect, bool hovered, const core::Transform& transform) {
  const Theme& theme = current_theme();
  if (hovered) fill_rounded(target, rect, theme.hover.rgba(), transform);
  const core::Point c{rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f};
  const float r = std::max(0.2f * std::min(rect.w, rect.h), 2.5f);
  const core::Rgba colour = hovered ? theme.text.rgba() : theme.icon.rgba();
  core::Canvas canvas(target, transform);
  for (const float turn : {1.0f, -1.0f}) {
    const std::array<core::Point, 2> stroke{core::Point{c.x - r, c.y - turn * r}, core::Point{c.x + r, c.y + turn * r}};
    canvas.polyline(stroke);
    canvas.stroke(colour, 1.4f, core::Cap::Round);
  }
}

core::Rect centred_over(const core::Rect& outer, float w, float h, core::Size surface) {
  // The upper bound never passes the lower one, so an oversized dialog keeps the top-left margin.
  const auto place = [](float centred, float size, float extent) {
    // A dialog 260 wide that would start at 220 on a surface 400 wide is pulled back to 138.
    // Rounding comes last, so clamped positions land on whole units too.
    return std::round(std::clamp(centred, MARGIN, std::max(extent - MARGIN - size, MARGIN)));
  };
  return {place(outer.x + outer.w / 2.0f - w / 2.0f, w, surface.w), place(outer.y + outer.h / 2.0f - h / 2.0f, h, surface.h),
          w, h};
}

}  // namespace orvane::editor
