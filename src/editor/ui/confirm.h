#pragma once
// A yes/no question in a small dialog: "Cancel" closes it, the confirming button (or
// Enter) runs the action, which answers with what happens next.

#include <functional>
#include <optional>
#include <string>

#include "core/geom.h"
#include "editor/ui/dialog_parts.h"
#include "editor/ui/lettering.h"
#include "editor/ui/panel.h"

namespace orvane::editor {

/// The size of every confirmation the editor asks.
inline constexpr core::Size CONFIRM_SIZE{260.0f, 74.0f};

/// A confirmation dialog.
class Confirm final : public Panel {
 public:
  /// What confirming does.
  using OnConfirm = std::function<Reply(EditorState& state)>;

  /// A dialog at `rect` asking `message`, with `confirm_label` (e.g. "Delete") on its primary button.
  Confirm(const core::Rect& rect, std::string message, std::string confirm_label, OnConfirm on_confirm);

  core::Rect rect() const override { return rect_; }
  void draw(const core::Pixels& target, const core::Transform& transform) override;
  core::CursorShape cursor(core::Point position) const override { return dialog_cursor(rect_, position); }
  Reply input(const core::RawInput& input, EditorState& state) override;
  std::optional<core::Rect> opaque() const override { return opaque_inside_rim(rect_); }

  /// The button under the pointer, if any.
  std::optional<DialogButton> hovered_button;
  std::string message;
  std::string confirm_label;
  OnConfirm on_confirm;
  Lettering lettering;

 private:
  core::Rect rect_;
};

}  // namespace orvane::editor
