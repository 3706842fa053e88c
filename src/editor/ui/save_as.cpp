#include "editor/ui/save_as.h"

#include <algorithm>
#include <array>

#include "core/canvas.h"
#include "editor/ui/drawing.h"
#include "editor/ui/message_lines.h"
#include "editor/ui/theme.h"

namespace orvane::editor {
namespace {

using core::RawKind;

// The caption column, the two rows and the menu below the folder box.
constexpr float INSET = 10.0f;
constexpr float CAPTION_WIDTH = 52.0f;
constexpr float FIELD_LEFT = 62.0f;
constexpr float NAME_TOP = 10.0f;
constexpr float FOLDER_TOP = 38.0f;
constexpr float ROW_H = 20.0f;
// The box's 62 plus the text field's inset of 6, so that folder and name line up.
constexpr float FOLDER_TEXT = 68.0f;
constexpr size_t MENU_ROWS = 8;
constexpr float MARGIN = 2.0f;

}  // namespace

SaveAs::SaveAs(const core::Rect& rect, std::string_view name, std::optional<std::string> folder,
               std::vector<std::string> choices, core::Size surface, OnSave on_save, TextSources sources)
    : name_field({rect.x + FIELD_LEFT, rect.y + NAME_TOP, rect.w - FIELD_LEFT - INSET, ROW_H}, name, {},
                 std::move(sources)),
      choices(std::move(choices)),
      folder(std::make_shared<std::optional<std::string>>(std::move(folder))),
      on_save(std::move(on_save)),
      lettering(Lettering::shared()),
      surface(surface),
      rect_(rect) {
  name_field.prompt_label = "Save Preset As";
}

core::Rect SaveAs::name_rect() const { return name_field.rect(); }

core::Rect SaveAs::folder_rect() const {
  return {rect_.x + FIELD_LEFT, rect_.y + FOLDER_TOP, rect_.w - FIELD_LEFT - INSET, ROW_H};
}

void SaveAs::draw(const core::Pixels& target, const core::Transform& transform) {
  const Theme& theme = current_theme();
  const float x = rect_.x;
  const float y = rect_.y;
  draw_dialog_box(target, rect_, transform);
  label(lettering, target, "Name", {x + INSET, y + NAME_TOP, CAPTION_WIDTH, ROW_H}, x + INSET, theme.muted.rgba(),
        transform);
  name_field.draw(target, transform);
  label(lettering, target, "Folder", {x + INSET, y + FOLDER_TOP, CAPTION_WIDTH, ROW_H}, x + INSET,
        theme.muted.rgba(), transform);
  // The folder box with its chevron.
  const core::Rect box = folder_rect();
  outline_in(target, box, theme.line.rgba(), transform, 1.0f / transform.sx);
  label(lettering, target, folder->value_or(std::string(UNCATEGORISED)), box, x + FOLDER_TEXT, theme.text.rgba(),
        transform);
  const float cx = x + rect_.w - 20.0f;
  const float cy = y + 48.0f;
  const std::array<core::Point, 3> chevron{{{cx - 3.0f, cy - 1.5f}, {cx, cy + 1.5f}, {cx + 3.0f, cy - 1.5f}}};
  core::Canvas canvas(target, transform);
  canvas.polyline(chevron);
  canvas.stroke(theme.muted.rgba(), 1.2f, core::Cap::Round);
  // Beside the buttons; a message too long for that takes the free lines above
  // them, wrapped, since a reason cut short tells the user nothing.
  if (error) {
    const core::Rect cancel = cancel_button(rect_);
    core::Rect line{x + INSET, cancel.y, rect_.w - 174.0f, cancel.h};
    if (lettering.width(reason_first(*error), TEXT_SIZE, transform.sx) > line.w) {
      const float top = std::min(y + FOLDER_TOP + ROW_H + 4.0f, cancel.y - 4.0f - cancel.h);
      line = {x + INSET, top, rect_.w - 2.0f * INSET, cancel.y - 4.0f - top};
    }
    draw_message(lettering, target, *error, line, x + INSET, theme.text.rgba(), transform);
  }
  draw_dialog_buttons(lettering, target, rect_, "Save", hovered_button, transform);
}

// Row 0 stands for the root and row k for choices[k - 1]. Three choices give a height of 4 * 18 +
// 6 = 78; beyond eight rows it stays at 150 and the list scrolls.
std::unique_ptr<List> SaveAs::folder_menu() const {
  std::vector<std::string> items{std::string(UNCATEGORISED)};
  items.insert(items.end(), choices.begin(), choices.end());
  const size_t n = items.size();
  const float height = static_cast<float>(std::min(n, MENU_ROWS)) * ROW_HEIGHT + 6.0f;
  // On a surface 300 high with the dialog at y 200, a menu 78 high would run from 259 to 337, past
  // the limit of 298, so it opens at 159 instead.
  const float below = rect_.y + FOLDER_TOP + ROW_H + 1.0f;
  // Upwards when the menu would pass the surface's bottom margin.
  const float top = surface.h - MARGIN < below + height ? std::max(rect_.y + FOLDER_TOP - 1.0f - height, MARGIN) : below;
  const auto chosen = *folder ? std::ranges::find(choices, **folder) : choices.end();
  // A folder absent from choices also opens on row 0, but the cell keeps it until a row is chosen.
  const size_t current = chosen == choices.end() ? 0 : static_cast<size_t>(chosen - choices.begin()) + 1;
  // The callback owns a copy of choices and a share of the cell, so it does not depend on the
  // dialog's lifetime.
  auto menu = std::make_unique<List>(core::Rect{rect_.x + FIELD_LEFT, top, rect_.w - FIELD_LEFT - INSET, height},
                                     std::move(items), [cell = folder, choices = choices](size_t row, EditorState&) {
                                       *cell = row == 0 ? std::nullopt : std::optional(choices[row - 1]);
                                       return Reply{Reply::Close{}};
                                     });
  menu->open_at(current);
  return menu;
}

Reply SaveAs::input(const core::RawInput& input, EditorState& state) {
  if (const auto* down = std::get_if<RawKind::Down>(&input.kind.value)) {
    const core::Point p = down->position;
    // The name row and the folder row reach to the field's right edge, 10 units inside the dialog.
    const auto in_row = [&](const core::Rect& row) {
      return p.x >= row.x && p.x <= row.x + row.w && p.y >= row.y && p.y <= row.y + row.h;
    };
    if (in_row(name_rect())) {
      if (name_field.prompted) {
        name_field.ask();
        return Reply::Redraw{};
      }
      return name_field.input(input, state);
    }
    if (in_row(folder_rect())) return Reply::Push{folder_menu()};
    if (const std::optional<DialogButton> button = button_under(rect_, p)) {
      return *button ? save(state) : Reply{Reply::Close{}};
    }
    return Reply::Redraw{};
  }
  if (const auto* move = std::get_if<RawKind::Move>(&input.kind.value)) {
    Reply field = name_field.input(input, state);
    return Reply::combine(hover_buttons(hovered_button, rect_, move->position), std::move(field));
  }
  if (std::holds_alternative<RawKind::Up>(input.kind.value)) return name_field.input(input, state);
  if (const auto* key = std::get_if<RawKind::Key>(&input.kind.value)) {
    if (key->pressed && key->key.tag == core::Key::Tag::Enter) return save(state);
    return name_field.input(input, state);
  }
  return Reply{};
}

// On success the callback's reply is passed on unchanged and decides whether the dialog closes. On
// failure the name and folder stay as they are for another try.
Reply SaveAs::save(EditorState& state) {
  auto saved = on_save(name_field.text(), *folder, state);
  if (saved) return std::move(*saved);
  error = std::move(saved.error());
  return Reply::Redraw{};
}

Reply SaveAs::poll(EditorState& state) {
  if (!asked) {
    if (!name_field.ask()) return Reply{};
    asked = true;
  }
  if (!name_field.prompt) return Reply{};
  PromptAnswer answer = name_field.prompt->answer();
  if (std::holds_alternative<PromptAnswer::Pending>(answer.value)) return Reply{};
  name_field.prompt.reset();
  const auto* text = std::get_if<std::string>(&answer.value);
  if (text == nullptr) return Reply{};
  name_field.set_text(*text);
  return save(state);
}

}  // namespace orvane::editor
