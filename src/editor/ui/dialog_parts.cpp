#include "editor/ui/dialog_parts.h"

#include "editor/ui/drawing.h"
#include "editor/ui/theme.h"

namespace orvane::editor {
namespace {

constexpr core::Size BUTTON{72.0f, 22.0f};
// Distances from the dialog's right and bottom edges to the buttons' left and top edges.
constexpr float CANCEL_FROM_RIGHT = 160.0f;
constexpr float CONFIRM_FROM_RIGHT = 82.0f;
constexpr float BUTTONS_FROM_BOTTOM = 32.0f;

// For a 260 by 74 dialog at the origin, "Cancel" spans x 100 to 172 and the confirming button 178
// to 250, both y 42 to 64.
core::Rect button_at(const core::Rect& dialog, float from_right) {
  return {dialog.x + dialog.w - from_right, dialog.y + dialog.h - BUTTONS_FROM_BOTTOM, BUTTON.w, BUTTON.h};
}

}  // namespace

core::Rect cancel_button(const core::Rect& dialog) { return button_at(dialog, CANCEL_FROM_RIGHT); }
core::Rect confirm_button(const core::Rect& dialog) { return button_at(dialog, CONFIRM_FROM_RIGHT); }

std::optional<DialogButton> button_under(const core::Rect& dialog, core::Point p) {
  if (cancel_button(dialog).contains(p.x, p.y)) return false;
  if (confirm_button(dialog).contains(p.x, p.y)) return true;
  return std::nullopt;
}

Reply hover_buttons(std::optional<DialogButton>& hovered, const core::Rect& dialog, core::Point p) {
  const std::optional<DialogButton> now = button_under(dialog, p);
  if (now == hovered) return Reply{};
  Reply::Damage damage;
  // Runs before hovered is overwritten, since the old button needs repainting too: crossing
  // straight from one button to the other damages both, entering from outside just one.
  for (const std::optional<DialogButton>& button : {hovered, now}) {
    if (button) damage.rects.push_back(*button ? confirm_button(dialog) : cancel_button(dialog));
  }
  hovered = now;
  return damage;
}

void draw_dialog_box(const core::Pixels& target, const core::Rect& dialog, const core::Transform& transform) {
  const Theme& theme = current_theme();
  fill_rounded(target, dialog, theme.panel.rgba(), transform);
  outline_in(target, dialog, theme.line.rgba(), transform, 1.0f / transform.sx);
}

void draw_dialog_buttons(const Lettering& lettering, const core::Pixels& target, const core::Rect& dialog,
                         std::string_view confirm_label, std::optional<DialogButton> hovered,
                         const core::Transform& transform) {
  // An empty optional equals neither false nor true, so without a hover neither button is washed.
  button(lettering, target, "Cancel", cancel_button(dialog), hovered == false, false, transform);
  button(lettering, target, confirm_label, confirm_button(dialog), hovered == true, true, transform);
}

std::optional<core::Rect> opaque_inside_rim(const core::Rect& dialog) {
  // At 6 units or less, taking 3 from both sides would leave no area to report.
  if (dialog.w <= 6.0f || dialog.h <= 6.0f) return std::nullopt;
  return core::Rect{dialog.x + 3.0f, dialog.y + 3.0f, dialog.w - 6.0f, dialog.h - 6.0f};
}

core::CursorShape dialog_cursor(const core::Rect& dialog, core::Point p) {
  return button_under(dialog, p) ? core::CursorShape::PointingHand : core::CursorShape::Arrow;
}

}  // namespace orvane::editor
