#include "editor/preset_field.h"

#include <algorithm>
#include <array>

#include "core/canvas.h"
#include "editor/editor_state.h"
#include "editor/ui/drawing.h"
#include "editor/ui/theme.h"

namespace orvane::editor {
namespace {

// The widest margin a chevron takes at either end; narrow fields give each a quarter.
constexpr float CHEVRON_MARGIN = 16.0f;
// Room kept at the right for the modified mark.
constexpr float MARK_ROOM = 8.0f;
// Where the text starts after the left margin.
constexpr float TEXT_INSET = 2.0f;

}  // namespace

bool PresetField::update(const EditorState& state) {
  FieldText now{state.preset().name(), state.preset().notice(), state.preset().modified()};
  if (now == text_) return false;
  text_ = std::move(now);
  return true;
}

void PresetField::draw(const core::Pixels& target, const core::Rect& rect, const core::Transform& transform,
                       const core::ControlState& state) {
  const Theme& theme = current_theme();
  fill_rounded(target, rect, theme.panel.rgba(), transform);
  if (state.hovered) fill_rounded(target, rect, theme.hover.rgba(), transform);
  outline_in(target, rect, theme.line.rgba(), transform, 1.0f / transform.sx);

  const float q = std::min(0.25f * rect.w, CHEVRON_MARGIN);
  const float cy = rect.y + rect.h / 2.0f;
  arrow(target, theme.text.rgba(), transform, rect.x + q / 2.0f, cy, -1.0f);
  arrow(target, theme.text.rgba(), transform, rect.x + rect.w - q / 2.0f, cy, 1.0f);

  const text::LineMetrics metrics = lettering_.metrics(TEXT_SIZE);
  const float baseline = cy + (metrics.ascent + metrics.descent) / 2.0f;
  const float left = rect.x + q;
  float right = rect.x + rect.w - q;
  const std::string_view shown = text_.notice ? *text_.notice : text_.name ? std::string_view(*text_.name) : INIT_NAME;
  if (!text_.notice && text_.modified) {
    right -= MARK_ROOM;
    lettering_.draw(target, "*", theme.text.rgba(), TEXT_SIZE, transform, right + 1.0f, baseline,
                    core::Rect{right, rect.y, MARK_ROOM, rect.h});
  }
  lettering_.draw(target, shown, theme.text.rgba(), TEXT_SIZE, transform, left + TEXT_INSET, baseline,
                  core::Rect{left, rect.y, std::max(right - left, 0.0f), rect.h});
}

void arrow(const core::Pixels& target, const core::Rgba& colour, const core::Transform& transform, float cx, float cy,
           float direction) {
  const std::array<core::Point, 3> points{core::Point{cx - 1.5f * direction, cy - 3.0f},
                                          core::Point{cx + 1.5f * direction, cy},
                                          core::Point{cx - 1.5f * direction, cy + 3.0f}};
  core::Canvas canvas(target, transform);
  canvas.polyline(points);
  canvas.stroke(colour, 1.2f, core::Cap::Round, core::Join::Miter);
}

}  // namespace orvane::editor
