#include "editor/ui/value_prompt.h"

#include "editor/ui/drawing.h"
#include "editor/ui/message_lines.h"
#include "editor/ui/theme.h"

namespace orvane::editor {
namespace {

using core::RawKind;

constexpr float INSET = 10.0f;
constexpr float FIELD_LEFT = 90.0f;
constexpr float FIELD_TOP = 10.0f;
constexpr float ROW_H = 20.0f;
constexpr float ERROR_TOP = 34.0f;

}  // namespace

ValuePrompt::ValuePrompt(const core::Rect& rect, std::string caption, std::string_view text, OnSet on_set,
                         TextSources sources)
    : caption(std::move(caption)),
      field({rect.x + FIELD_LEFT, rect.y + FIELD_TOP, rect.w - FIELD_LEFT - INSET, ROW_H}, text, {}, std::move(sources)),
      on_set(std::move(on_set)),
      lettering(Lettering::shared()),
      rect_(rect) {
  field.prompt_label = this->caption;
}

void ValuePrompt::draw(const core::Pixels& target, const core::Transform& transform) {
  const Theme& theme = current_theme();
  draw_dialog_box(target, rect_, transform);
  label(lettering, target, caption, {rect_.x + INSET, rect_.y + FIELD_TOP, FIELD_LEFT - INSET - 4.0f, ROW_H},
        rect_.x + INSET, theme.muted.rgba(), transform);
  field.draw(target, transform);
  if (error) {
    const float bottom = cancel_button(rect_).y - 2.0f;
    const core::Rect line{rect_.x + INSET, rect_.y + ERROR_TOP, rect_.w - 2.0f * INSET, bottom - rect_.y - ERROR_TOP};
    draw_message(lettering, target, *error, line, line.x, theme.text.rgba(), transform);
  }
  draw_dialog_buttons(lettering, target, rect_, "Set", hovered_button, transform);
}

core::CursorShape ValuePrompt::cursor(core::Point position) const {
  if (field.rect().contains(position.x, position.y)) return field.cursor(position);
  return dialog_cursor(rect_, position);
}

Reply ValuePrompt::input(const core::RawInput& input, EditorState& state) {
  if (const auto* down = std::get_if<RawKind::Down>(&input.kind.value)) {
    if (field.rect().contains(down->position.x, down->position.y)) {
      if (field.prompted) {
        field.ask();
        return Reply::Redraw{};
      }
      return field.input(input, state);
    }
    if (const std::optional<DialogButton> button = button_under(rect_, down->position)) {
      return *button ? set(state) : Reply{Reply::Close{}};
    }
    return Reply::Redraw{};
  }
  if (const auto* move = std::get_if<RawKind::Move>(&input.kind.value)) {
    Reply typed = field.input(input, state);
    return Reply::combine(hover_buttons(hovered_button, rect_, move->position), std::move(typed));
  }
  if (const auto* key = std::get_if<RawKind::Key>(&input.kind.value)) {
    if (key->pressed && key->key.tag == core::Key::Tag::Enter) return set(state);
    return field.input(input, state);
  }
  if (std::holds_alternative<RawKind::Up>(input.kind.value)) return field.input(input, state);
  return Reply{};
}

Reply ValuePrompt::set(EditorState& state) {
  auto accepted = on_set(field.text(), state);
  if (accepted) return std::move(*accepted);
  error = std::move(accepted.error());
  return Reply::Redraw{};
}

Reply ValuePrompt::poll(EditorState& state) {
  if (!field.ask() || !field.prompt) return Reply{};
  PromptAnswer answer = field.prompt->answer();
  if (std::holds_alternative<PromptAnswer::Pending>(answer.value)) return Reply{};
  field.prompt.reset();
  const auto* text = std::get_if<std::string>(&answer.value);
  if (text == nullptr) return Reply::Close{};
  field.set_text(*text);
  Reply reply = set(state);
  // A refused answer asks the host again, proposing what was typed.
  return reply;
}

}  // namespace orvane::editor
