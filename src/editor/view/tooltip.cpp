// Which tooltip the view shows: the value of the control being dragged, else the name and
// value of the control the pointer rests on, for as long as it stays there.

#include "editor/ui/tip.h"
#include "editor/view/editor_view.h"

namespace orvane::editor {

void EditorView::sync_tip(const EditorState& state) {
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
  // The same text on the same control at the same scale lays out the same box, so a
  // tooltip is remade only when one of them moved, whether or not its control is dragged.
  const float scale = compositor_.scale();
  if (tip_ && tip_->text == *text && tip_->control == *candidate && tip_->scale == scale) return;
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
