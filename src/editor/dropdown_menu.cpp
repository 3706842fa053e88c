#include "editor/dropdown_menu.h"

#include <algorithm>
#include <cmath>

#include "base/fatal.h"
#include "editor/editor_state.h"
#include "editor/ui/dropdown_field.h"

namespace orvane::editor {
namespace {

// Room for the text inset and the chevron beside the widest label.
constexpr float PADDING = 26.0f;
constexpr size_t MAX_ROWS = 12;
// Rows below the control that make opening downwards worth it even with more room above.
constexpr size_t ENOUGH_BELOW = 4;
constexpr float GAP = 2.0f;
constexpr float EDGE = 2.0f;
constexpr float FRAME = 6.0f;

float rows_in(float room) { return std::max(std::floor((room - FRAME) / ROW_HEIGHT), 1.0f); }

}  // namespace

std::unique_ptr<List> menu(const EditorState& state, core::ControlId control, uint32_t param, float scale) {
  if (control >= state.layout().controls.size()) {
    base::fatal("a menu was asked for a control outside the layout: queue open-menu with the binding's own control id");
  }
  const core::Rect c = state.layout().controls[control].rect;
  const core::Size surface = state.layout().size;
  const auto labels = dropdown_labels(state.model().param_spec(param));
  std::vector<std::string> items(labels.begin(), labels.end());
  const Lettering lettering = Lettering::shared();
  float widest = 0.0f;
  for (const std::string& item : items) widest = std::max(widest, lettering.width(item, TEXT_SIZE, scale));
  const float width = std::min(surface.w - 2.0f * EDGE, std::max(PADDING + widest, c.w));
  const float r = static_cast<float>(std::clamp(items.size(), size_t{1}, MAX_ROWS));
  const float top_below = c.y + c.h + GAP;
  const float room_below = surface.h - EDGE - top_below;
  const float room_above = c.y - 2.0f * GAP;
  const float fit_below = std::min(r, rows_in(room_below));
  core::Rect rect{0.0f, top_below, width, fit_below * ROW_HEIGHT + FRAME};
  if (!(room_above <= room_below || fit_below >= std::min(r, static_cast<float>(ENOUGH_BELOW)))) {
    rect.h = std::min(r, rows_in(room_above)) * ROW_HEIGHT + FRAME;
    rect.y = c.y - GAP - rect.h;
  }
  rect.x = std::max(std::min(c.x, surface.w - EDGE - width), EDGE);
  // One gesture, so the choice is one undo step and the host sees begin, value, end.
  auto list = std::make_unique<List>(rect, std::move(items), [param](size_t row, EditorState& editor) {
    model::Edit edit = editor.model().edit(model::EditOrigin::Editor);
    edit.begin(param);
    edit.set(param, static_cast<float>(row));
    edit.end(param);
    editor.flush_engine();
    return Reply{Reply::Close{}};
  });
  const float index = std::max(std::round(state.model().value(param)), 0.0f);
  if (index < static_cast<float>(list->items.size())) list->open_at(static_cast<size_t>(index));
  return list;
}

}  // namespace orvane::editor
