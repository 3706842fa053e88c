// How the browser paints itself: its box, the search field and close box, both lists with
// the dots of the hovered rows, the status line, the footer buttons and, during a drag,
// the drop target and the dragged preset's label.

#include "core/canvas.h"
#include "editor/browser/preset_browser.h"
#include "editor/ui/drawing.h"
#include "editor/ui/message_lines.h"
#include "editor/ui/theme.h"

namespace orvane::editor {
namespace {

// Where the placeholder and the status text start, from the browser's left edge.
constexpr float PLACEHOLDER_X = 13.0f;
constexpr float STATUS_X = 7.0f;
// The dots sit this far left of a row's right end.
constexpr float DOTS_FROM_RIGHT = 19.0f;
constexpr float TARGET_WIDTH = 2.0f;
constexpr float GHOST_TEXT = 6.0f;

}  // namespace

void PresetBrowser::draw(const core::Pixels& target, const core::Transform& transform) {
  const Theme& theme = current_theme();
  scale_ = transform.sx;
  fill_rounded(target, rect_, theme.panel.rgba(), transform);
  search_.draw(target, transform);
  if (search_.text().empty()) {
    label(lettering_, target, "Search", search_rect(), rect_.x + PLACEHOLDER_X, theme.muted.rgba(), transform);
  }
  draw_close(target, close_rect(), close_hovered_, transform);
  places_.draw(target, transform);
  presets_.draw(target, transform);
  if (!drag_) {
    if (hovered_preset_) draw_dots(target, transform, presets_, *hovered_preset_);
    if (hovered_place_) draw_dots(target, transform, places_, *hovered_place_);
  }
  if (const std::optional<std::string> message = user_message()) {
    draw_message(lettering_, target, *message, status_rect(), rect_.x + STATUS_X, theme.text.rgba(), transform);
  }
  for (size_t i = 0; i < footer_.size(); ++i) {
    button(lettering_, target, footer_[i].label, footer_button(i), hovered_footer_ == i, false, transform);
  }
  if (drag_) draw_drag(target, transform, *drag_);
  outline_in(target, rect_, theme.line.rgba(), transform, 1.0f / transform.sx);
}

void PresetBrowser::draw_dots(const core::Pixels& target, const core::Transform& transform, const List& list,
                              size_t row) const {
  const core::Rect lr = list.rect();
  const core::Rect r = list.row_rect(row);
  const float cy = r.y + ROW_HEIGHT / 2.0f;
  // A row scrolled half out of view keeps its dots inside the list.
  if (cy < lr.y + 3.0f || cy > lr.y + lr.h - 3.0f) return;
  dots(target, current_theme().text.rgba(), transform, lr.x + 1.0f + lr.w - 2.0f - DOTS_FROM_RIGHT, cy);
}

void PresetBrowser::draw_drag(const core::Pixels& target, const core::Transform& transform, const Drag& drag) const {
  const Theme& theme = current_theme();
  if (const auto row = drop_target()) {
    ThemeColour red = theme.accent;
    red.a = 255;
    outline_in(target, target_rect(*row), red.rgba(), transform, TARGET_WIDTH);
  }
  const core::Rect ghost = ghost_rect(drag);
  fill_rounded(target, ghost, theme.panel.rgba(), transform);
  outline_in(target, ghost, theme.line.rgba(), transform, 1.0f / transform.sx);
  label(lettering_, target, drag.entry.name, ghost, ghost.x + GHOST_TEXT, theme.text.rgba(), transform);
}

}  // namespace orvane::editor
