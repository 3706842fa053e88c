// Bringing the surface up to date with the editor state. Everything the view shows is
// derived here, and only what changed is damaged, so an idle editor repaints nothing.

#include <variant>

#include "editor/view/editor_view.h"

namespace orvane::editor {

void EditorView::sync(EditorState& state) {
  sync_notice(state);
  // Step 1: a new theme recolours every panel and tooltip.
  if (state.theme() != theme_) {
    theme_ = state.theme();
    show_panels();
    compositor_.damage_all();
  }
  // Step 2: the controls of every parameter that changed since the last look.
  for (const model::LogEntry& entry : state.take_view_entries()) {
    for (const core::ControlId control : state.param_controls(entry.index)) compositor_.damage_control(control);
  }
  state.compact_log();
  sync_host_marks(state);
  if (state.take_pages_changed()) sync_pages(state);
  sync_highlight();
  // Step 3: editor widgets say themselves whether their look changed.
  for (const auto& [control, widget] : editor_widgets_) {
    if (widget->update(state)) compositor_.damage_control(control);
  }
  sync_panels(state);
  sync_tip(state);
  tip_dirty_ = false;
  synced_ = true;
}

bool EditorView::out_of_sync(const EditorState& state) const {
  const auto& posted = state.preset().notice();
  const bool notice_differs = posted.has_value() != notice_.has_value() || (posted && *posted != notice_->text);
  return !synced_ || state.view_behind() || state.pages_changed() || state.theme() != theme_ || notice_differs ||
         state.host_marks() != drawn_marks_;
}

void EditorView::sync_notice(const EditorState& state) {
  const auto& posted = state.preset().notice();
  if (!posted) {
    if (!notice_) return;
    notice_.reset();
  } else {
    if (notice_ && notice_->text == *posted) return;
    notice_ = ShownNotice{*posted, now_ + NOTICE_MS};
  }
  show_panels();
}

void EditorView::sync_host_marks(const EditorState& state) {
  if (state.host_marks() == drawn_marks_) return;
  // Only the controls of parameters whose mark changed are drawn again.
  auto at = [](const auto& list, uint32_t i) { return i < list.size() ? list[i] : std::decay_t<decltype(list[0])>{}; };
  const auto count = static_cast<uint32_t>(state.model().params().size());
  for (uint32_t i = 0; i < count; ++i) {
    const bool same = at(state.host_marks().modulation, i) == at(drawn_marks_.modulation, i) &&
                      at(state.host_marks().indication, i) == at(drawn_marks_.indication, i);
    if (same) continue;
    for (const core::ControlId control : state.param_controls(i)) compositor_.damage_control(control);
  }
  drawn_marks_ = state.host_marks();
}

void EditorView::sync_pages(const EditorState& state) {
  const auto shown = state.shown_pages();
  for (uint16_t group = 0; group < shown.size(); ++group) {
    if (shown[group] == compositor_.shown_pages()[group]) continue;
    compositor_.show_page(group, shown[group]);
    for (const core::Control* tab : layout_.tabs(group)) compositor_.damage_control(tab->id);
  }
  // Controls of hidden pages take no pointer.
  recognizer_.set_shown_pages(layout_, compositor_.shown_pages());
}

void EditorView::sync_highlight() {
  const auto follow = [&](std::optional<core::ControlId>& drawn, std::optional<core::ControlId> now) {
    if (drawn == now) return;
    if (drawn) compositor_.damage_control(*drawn);
    if (now) compositor_.damage_control(*now);
    drawn = now;
  };
  follow(drawn_hover_, recognizer_.hovered());
  follow(drawn_press_, recognizer_.pressed());
  follow(drawn_focus_, recognizer_.focused());
}

void EditorView::sync_panels(const EditorState& state) {
  for (const SharedPanel& panel : panels_) {
    PanelUpdate update = panel->borrow_mut(PANEL_IN_USE)->update(state);
    if (const auto* rects = std::get_if<PanelUpdate::Rects>(&update.value)) {
      for (const core::Rect& rect : rects->rects) damage_logical(rect);
    } else if (std::holds_alternative<PanelUpdate::Whole>(update.value)) {
      damage_logical(panel->borrow(PANEL_IN_USE)->rect());
    }
  }
}

}  // namespace orvane::editor
