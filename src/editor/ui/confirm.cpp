/*
 * Draws a question with two buttons and turns pointer and key input into replies. Drawing and hit
 * testing take the button positions from the same dialog helpers, so presses land where the
 * buttons are painted. Moves update hovered_button, which the next draw reads; a press on the
 * confirming button, or Enter, returns whatever on_confirm answers.
 */
#include "editor/ui/confirm.h"

#include "editor/ui/drawing.h"
#include "editor/ui/theme.h"

namespace orvane::editor {
namespace {

using core::RawKind;

constexpr float INSET = 10.0f;
constexpr float LINE_HEIGHT = 18.0f;

}  // namespace

Confirm::Confirm(const core::Rect& rect, std::string message, std::string confirm_label, OnConfirm on_confirm)
    : message(std::move(message)),
      confirm_label(std::move(confirm_label)),
      on_confirm(std::move(on_confirm)),
      lettering(Lettering::shared()),
      rect_(rect) {}

void Confirm::draw(const core::Pixels& target, const core::Transform& transform) {
  draw_dialog_box(target, rect_, transform);
  // In a 260 by 74 dialog the message line is 240 wide and ends 28 below the top, clear of the
  // buttons at 42.
  const core::Rect line{rect_.x + INSET, rect_.y + INSET, rect_.w - 2.0f * INSET, LINE_HEIGHT};
  label(lettering, target, message, line, line.x, current_theme().text.rgba(), transform);
  draw_dialog_buttons(lettering, target, rect_, confirm_label, hovered_button, transform);
}

Reply Confirm::input(const core::RawInput& input, EditorState& state) {
  if (const auto* down = std::get_if<RawKind::Down>(&input.kind.value)) {
    const std::optional<DialogButton> button = button_under(rect_, down->position);
    if (!button) return Reply::Redraw{};
    return *button ? on_confirm(state) : Reply{Reply::Close{}};
  }
  if (const auto* move = std::get_if<RawKind::Move>(&input.kind.value)) {
    return hover_buttons(hovered_button, rect_, move->position);
  }
  if (const auto* key = std::get_if<RawKind::Key>(&input.kind.value)) {
    // Testing pressed keeps the release of Enter from running the action again.
    if (key->pressed && key->key.tag == core::Key::Tag::Enter) return on_confirm(state);
  }
  return Reply{};
}

}  // namespace orvane::editor
