// The browser's input: presses in a fixed order of precedence, hovering that repaints only
// what changed, dragging user presets onto folders, the keyboard shared between the
// preset list and the search field, and what activating a row or a footer button does.

#include <fmt/format.h>

#include <cmath>

#include "editor/browser/preset_browser.h"
#include "editor/browser/save_as_dialog.h"
#include "editor/editor_state.h"

namespace orvane::editor {
namespace {

using core::RawKind;

// How far the pointer travels from a press on a preset before it drags the preset.
constexpr float DRAG_DISTANCE = 4.0f;
// The dots area of a row, measured leftwards from the row's right end.
constexpr float DOTS_FAR = 30.0f;
constexpr float DOTS_NEAR = 8.0f;

// Adds the rectangle of `row` in `list` when there is a row.
void add_row(Reply::Damage& damage, const List& list, std::optional<size_t> row) {
  if (row) damage.rects.push_back(list.row_rect(*row));
}

Reply damage_or_ignore(Reply::Damage damage) {
  if (damage.rects.empty()) return Reply{};
  return damage;
}

}  // namespace

Reply PresetBrowser::input(const core::RawInput& input, EditorState& editor) {
  const RawKind::Variant& raw = input.kind.value;
  if (const auto* down = std::get_if<RawKind::Down>(&raw)) return press(*down, input, editor);
  if (std::holds_alternative<RawKind::Up>(raw)) return release(input, editor);
  if (const auto* moved = std::get_if<RawKind::Move>(&raw)) return move(moved->position, input, editor);
  if (const auto* wheel = std::get_if<RawKind::Wheel>(&raw)) {
    return (in_places_column(wheel->position) ? places_ : presets_).input(input, editor);
  }
  if (const auto* key_event = std::get_if<RawKind::Key>(&raw)) return key(*key_event, input, editor);
  return Reply{};
}

bool PresetBrowser::in_places_column(core::Point p) const {
  // The column reaches to the middle of the gap between the lists.
  const core::Rect places = places_rect();
  return p.x < places.x + places.w + 2.0f;
}

std::optional<size_t> PresetBrowser::user_preset_at(core::Point p) const {
  const std::optional<size_t> row = presets_.row_at(p);
  if (row && entries_[*row].place.is_user()) return row;
  return std::nullopt;
}

std::optional<size_t> PresetBrowser::folder_row_at(core::Point p) const {
  const std::optional<size_t> row = places_.row_at(p);
  if (!row) return std::nullopt;
  const Place* place = place_rows_[*row].place();
  if (place == nullptr || place->kind != Place::Kind::Folder) return std::nullopt;
  return row;
}

bool PresetBrowser::in_dots(const List& list, size_t row, core::Point p) const {
  // Measured from the row's full width, so the area ends where a scroll bar would begin.
  const core::Rect lr = list.rect();
  const float right = lr.x + 1.0f + lr.w - 2.0f;
  const core::Rect r = list.row_rect(row);
  return p.x >= right - DOTS_FAR && p.x < right - DOTS_NEAR && p.y >= r.y && p.y < r.y + r.h;
}

std::optional<size_t> PresetBrowser::footer_at(core::Point p) const {
  for (size_t i = 0; i < footer_.size(); ++i) {
    if (footer_button(i).contains(p.x, p.y)) return i;
  }
  return std::nullopt;
}

Reply PresetBrowser::press(const RawKind::Down& down, const core::RawInput& input, EditorState& editor) {
  const core::Point p = down.position;
  if (close_hit_rect().contains(p.x, p.y)) return Reply::Close{};
  if (search_rect().contains(p.x, p.y)) return search_.input(input, editor);
  if (const auto button = footer_at(p)) return footer_action(footer_[*button].action, editor);
  // Context menus, by the secondary button anywhere on a row or any button on its dots.
  const bool secondary = down.button == core::Button::right();
  if (const auto row = user_preset_at(p); row && (secondary || in_dots(presets_, *row, p))) {
    return Reply::Push{preset_menu(menu_context(), p, entries_[*row], presets_.row_rect(*row).y)};
  }
  if (const auto row = folder_row_at(p); row && (secondary || in_dots(places_, *row, p))) {
    const Place& folder = *place_rows_[*row].place();
    return Reply::Push{folder_menu(menu_context(), p, folder.name, places_.row_rect(*row).y, folder == place_)};
  }
  if (secondary) return Reply::Redraw{};
  // A press on a user preset may turn into a drag; the list selects either way.
  if (const auto row = user_preset_at(p)) candidate_ = Candidate{*row, entries_[*row], p};
  if (!in_places_column(p)) return Reply::combine(presets_.input(input, editor), take_activations(editor));
  // A heading takes the press but never the selection.
  const std::optional<size_t> selected = places_.selected;
  Reply reply = places_.input(input, editor);
  if (places_.selected && std::holds_alternative<PlaceRow::Heading>(place_rows_[*places_.selected].value)) {
    places_.selected = selected;
  }
  return Reply::combine(std::move(reply), take_activations(editor));
}

Reply PresetBrowser::release(const core::RawInput& input, EditorState& editor) {
  if (drag_) return drop(editor);
  candidate_.reset();
  Reply reply = search_.input(input, editor);
  reply = Reply::combine(std::move(reply), places_.input(input, editor));
  reply = Reply::combine(std::move(reply), presets_.input(input, editor));
  return Reply::combine(std::move(reply), take_activations(editor));
}

Reply PresetBrowser::move(core::Point p, const core::RawInput& input, EditorState& editor) {
  // A press on a preset that travels far enough drags it.
  const bool far = candidate_ && std::hypot(p.x - candidate_->at.x, p.y - candidate_->at.y) > DRAG_DISTANCE;
  if (drag_ || far) {
    Reply::Damage damage;
    if (drag_) {
      damage.rects.push_back(ghost_rect(*drag_));
      if (const auto target = drop_target()) damage.rects.push_back(target_rect(*target));
      drag_->pointer = p;
    } else {
      // The rows' dots and washes go while a preset is dragged: the lists see no moves
      // until the drop, so a wash left on would stay where the drag began.
      add_row(damage, places_, std::exchange(hovered_place_, std::nullopt));
      add_row(damage, presets_, std::exchange(hovered_preset_, std::nullopt));
      add_row(damage, places_, std::exchange(places_.hovered, std::nullopt));
      add_row(damage, presets_, std::exchange(presets_.hovered, std::nullopt));
      drag_ = Drag{candidate_->index, candidate_->entry, p};
    }
    damage.rects.push_back(ghost_rect(*drag_));
    if (const auto target = drop_target()) damage.rects.push_back(target_rect(*target));
    return damage;
  }
  // Hovering: each change repaints its own area only.
  Reply::Damage damage;
  if (const auto row = folder_row_at(p); row != hovered_place_) {
    add_row(damage, places_, hovered_place_);
    add_row(damage, places_, row);
    hovered_place_ = row;
  }
  if (const auto row = user_preset_at(p); row != hovered_preset_) {
    add_row(damage, presets_, hovered_preset_);
    add_row(damage, presets_, row);
    hovered_preset_ = row;
  }
  if (const auto button = footer_at(p); button != hovered_footer_) {
    if (hovered_footer_) damage.rects.push_back(footer_button(*hovered_footer_));
    if (button) damage.rects.push_back(footer_button(*button));
    hovered_footer_ = button;
  }
  if (const bool over = close_hit_rect().contains(p.x, p.y); over != close_hovered_) {
    damage.rects.push_back(close_rect());
    close_hovered_ = over;
  }
  Reply reply = damage_or_ignore(std::move(damage));
  reply = Reply::combine(std::move(reply), places_.input(input, editor));
  reply = Reply::combine(std::move(reply), presets_.input(input, editor));
  // The search field follows the pointer only while it is selecting text.
  return Reply::combine(std::move(reply), search_.input(input, editor));
}

Reply PresetBrowser::key(const RawKind::Key& key, const core::RawInput& input, EditorState& editor) {
  if (!key.pressed) return Reply{};
  using Tag = core::Key::Tag;
  Reply reply;
  switch (key.key.tag) {
    case Tag::Enter:
    case Tag::ArrowUp:
    case Tag::ArrowDown:
    case Tag::PageUp:
    case Tag::PageDown:
      reply = presets_.input(input, editor);
      reply = Reply::combine(std::move(reply), take_activations(editor));
      break;
    default:
      reply = search_.input(input, editor);
      break;
  }
  if (search_.text() != search_text_) {
    search_text_ = search_.text();
    rebuild_presets(editor);
    reply = Reply::combine(std::move(reply), Reply::Redraw{});
  }
  return reply;
}

Reply PresetBrowser::take_activations(EditorState& editor) {
  Reply reply;
  if (const auto row = std::exchange(*chosen_place_, std::nullopt)) {
    reply = Reply::combine(std::move(reply), activate_place(*row, editor));
  }
  if (const auto row = std::exchange(*chosen_preset_, std::nullopt)) {
    load(*row, editor);
    reply = Reply::combine(std::move(reply), Reply::Redraw{});
  }
  return reply;
}

void PresetBrowser::clear_search() {
  search_ = TextField(search_rect(), "", {}, search_.sources);
  search_text_.clear();
}

Reply PresetBrowser::activate_place(size_t row, EditorState& editor) {
  if (row >= place_rows_.size()) return Reply{};
  const PlaceRow& chosen = place_rows_[row];
  if (const Place* place = chosen.place()) {
    place_ = *place;
    clear_search();
    rebuild(editor);
    return Reply::Redraw{};
  }
  if (std::holds_alternative<PlaceRow::Heading>(chosen.value)) {
    // A heading cannot be chosen: the current place is selected again.
    rebuild_places();
    return Reply::Redraw{};
  }
  // "+ New Folder": made at once, then named in place.
  auto created = shared_->borrow_mut(SHARED_IN_USE)->store->create_folder();
  if (!created) {
    say(std::move(created.error()));
    rebuild_places();
    return Reply::Redraw{};
  }
  say(std::nullopt);
  place_ = Place::folder(*created);
  clear_search();
  rebuild(editor);
  const auto index = find_place(place_rows_, place_);
  if (!index) return Reply::Redraw{};
  return Reply::Push{folder_rename(menu_context(), *created, places_.row_rect(*index).y, true)};
}

Reply PresetBrowser::footer_action(Action action, EditorState& editor) {
  switch (action) {
    case Action::Export:
      // "Export" leads the footer whenever there is a service.
      return Reply::Push{export_menu(menu_context(), footer_button(0))};
    case Action::Import:
      // The file arrives later, as an event the view drains.
      if (io_) io_->import_();
      return Reply{};
    case Action::Share: {
      if (!io_) return Reply{};
      auto shared = io_->share(editor.preset().current_preset_text(editor.model()).second);
      say(shared ? std::string("Link copied") : std::move(shared.error()));
      return Reply::Redraw{};
    }
    case Action::Random:
      editor.randomise_preset();
      say(std::nullopt);
      return Reply::Redraw{};
    case Action::Init:
      editor.init_preset();
      say(std::nullopt);
      return Reply::Redraw{};
    case Action::Save: {
      const auto saved = editor.preset().save_preset_in_place(editor.model());
      // A preset with no user place has nowhere to be saved in: it is saved as.
      if (!saved) return footer_action(Action::SaveAs, editor);
      if (*saved) {
        editor.preset().set_notice(saved_notice(editor.preset().name().value_or("")));
      } else {
        say(saved->error());
      }
      return Reply::Redraw{};
    }
    case Action::SaveAs:
      if (std::unique_ptr<Panel> dialog = save_as_dialog(editor, rect_, place_.user_folder())) {
        return Reply::Push{std::move(dialog)};
      }
      return Reply{};
  }
  return Reply{};
}

std::optional<size_t> PresetBrowser::drop_target() const {
  if (!drag_) return std::nullopt;
  const std::optional<size_t> row = places_.row_at(drag_->pointer);
  if (!row) return std::nullopt;
  const Place* place = place_rows_[*row].place();
  if (place == nullptr || !place->is_user() || *place == drag_->entry.place) return std::nullopt;
  return row;
}

core::Rect PresetBrowser::target_rect(size_t row) const {
  return {rect_.x + 5.0f, places_.row_rect(row).y, places_width() - 2.0f, ROW_HEIGHT};
}

core::Rect PresetBrowser::ghost_rect(const Drag& drag) const {
  const float width = lettering_.width(drag.entry.name, TEXT_SIZE, scale_) + 12.0f;
  const float left = std::min(drag.pointer.x + 10.0f, rect_.x + rect_.w - 1.0f - width);
  const float top = std::clamp(drag.pointer.y - 9.0f, rect_.y + 1.0f, rect_.y + rect_.h - 19.0f);
  return {left, top, width, ROW_HEIGHT};
}

Reply PresetBrowser::drop(EditorState& editor) {
  const std::optional<size_t> target = drop_target();
  const Drag drag = *std::exchange(drag_, std::nullopt);
  candidate_.reset();
  if (!target) return Reply::Redraw{};
  const Place to = *place_rows_[*target].place();
  auto moved = shared_->borrow_mut(SHARED_IN_USE)->store->move_to(drag.entry.path(), to.user_folder());
  if (moved) {
    if (is_current(editor, drag.entry)) editor.preset().set_place(to.origin());
    place_ = to;
    say(std::nullopt);
  } else {
    say(std::move(moved.error()));
  }
  rebuild(editor);
  return Reply::Redraw{};
}

}  // namespace orvane::editor
