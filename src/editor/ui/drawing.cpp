#include "editor/ui/drawing.h"

#include "core/canvas.h"

namespace orvane::editor {

void fill_rounded(const core::Pixels& target, const core::Rect& rect, const core::Rgba& colour,
                  const core::Transform& transform) {
  core::Canvas canvas(target, transform);
  canvas.rounded_rect(rect, BOX_RADIUS);
  canvas.fill(colour);
}

void outline_in(const core::Pixels& target, const core::Rect& rect, const core::Rgba& colour,
                const core::Transform& transform, float width) {
  // The stroke is centred on its path, so the path runs half a width inside the edge.
  const core::Rect path{rect.x + width / 2.0f, rect.y + width / 2.0f, rect.w - width, rect.h - width};
  core::Canvas canvas(target, transform);
  canvas.rounded_rect(path, BOX_RADIUS);
  canvas.stroke(colour, width, core::Cap::butt);
}

float centred_baseline(const Lettering& lettering, float y, float h) {
  const text::LineMetrics m = lettering.metrics(TEXT_SIZE);
  return y + h / 2.0f + (m.ascent + m.descent) / 2.0f;
}

void label(const Lettering& lettering, const core::Pixels& target, std::string_view text, const core::Rect& rect,
           float x, const core::Rgba& colour, const core::Transform& transform) {
  lettering.draw(target, text, colour, TEXT_SIZE, transform, x, centred_baseline(lettering, rect.y, rect.h), rect);
}

}  // namespace orvane::editor
