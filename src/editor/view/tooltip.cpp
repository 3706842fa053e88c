// Which tooltip the view shows: the value of the control being dragged, else the name and
// value of the control the pointer rests on, for as long as it stays there.

#include "editor/ui/tip.h"
#include "editor/view/editor_view.h"

namespace orvane::editor {

void EditorView::sync_tip(const EditorState& state, bool refresh) {
  const bool dragged = drag_tip_.has_value();
  std::optional<core::ControlId> candidate = drag_tip_;
  if (!candidate && hover_tip_ && recognizer_.hovered() == hover_tip_) candidate = hover_tip_;
  std::optional<std::string> text;
  if (candidate) text = state.describe(*candidate);
  if (!text) {
    if (!tip_) return;
    tip_.reset();
    show_tip();
    return;
  }
  // A dragged control's value moves with every event, so its tooltip is always remade.
  const float scale = compositor_.scale();
  if (tip_ && tip_->text == *text && tip_->control == *candidate && tip_->scale == scale && !dragged && !refresh) {
    return;
  }
  tip_ = ShownTip{std::move(*text), *candidate, scale};
  show_tip();
}

void EditorView::show_tip() {
  if (!tip_) {
    compositor_.set_top(nullptr);
    return;
  }
  compositor_.set_top(std::make_unique<Tip>(tip_->text, layout_.controls[tip_->control].rect, layout_.size,
                                            tip_->scale, lettering_));
}

}  // namespace orvane::editor
