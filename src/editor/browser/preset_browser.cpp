// The browser's model side: where it opens, how it builds its two lists from the store,
// its geometry, loading a row, and catching up with the editor and its own panels.

#include "editor/browser/preset_browser.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/fatal.h"
#include "editor/editor_state.h"
#include "editor/ui/dialog_parts.h"
#include "model/unicode_text.h"
#include "presets/names.h"

namespace orvane::editor {
namespace {

// Geometry, in logical units from the browser's edges.
constexpr float EDGE = 5.0f;
constexpr float FIELD_HEIGHT = 18.0f;
constexpr float LISTS_TOP = 27.0f;
// Top and spare together end the lists 27 - 56 = 29 units above the browser's bottom, exactly
// where status_rect begins.
constexpr float LISTS_SPARE = 56.0f;
constexpr float PLACES_MIN = 100.0f;
constexpr float PLACES_MAX = 170.0f;
constexpr double PLACES_SHARE = 0.36;
constexpr float FOOTER_FROM_BOTTOM = 25.0f;
constexpr float BUTTON_HEIGHT = 20.0f;
constexpr float BUTTON_GAP = 4.0f;
constexpr float BUTTON_PADDING = 16.0f;
// The largest browser, and how far it keeps from the surface's edges.
constexpr core::Size LARGEST{520.0f, 320.0f};
constexpr float SURFACE_SPARE = 16.0f;


// The store is owned by Shared from here on, but the factory presets are only viewed through a
// span, so they must outlive the browser and its panels.
SharedHandle share(std::unique_ptr<presets::PresetStore> store, std::span<const model::FactoryPreset> factory) {
  if (!store) base::fatal("a preset browser was given no store: build it with browser_for, which opens none without one");
  auto shared = std::make_unique<Shared>();
  shared->store = std::move(store);
  shared->factory = factory;
  return std::make_shared<base::RefCell<Shared>>(std::move(shared));
}

}  // namespace

PresetBrowser::PresetBrowser(const core::Rect& rect, core::Size surface, std::unique_ptr<presets::PresetStore> store,
                             std::span<const model::FactoryPreset> factory, const EditorState& editor)
    : rect_(rect),
      surface_(surface),
      shared_(share(std::move(store), factory)),
      lettering_(Lettering::shared()),
      io_(editor.preset().io()),
      places_(make_list(places_rect(), {}, chosen_place_)),
      presets_(make_list(presets_rect(), {}, chosen_preset_)),
      search_(search_rect(), "", {}, editor.text_sources()),
      seen_(seen(editor)) {
  place_ = initial_place(editor);
  // The footer, with the service's buttons only when there is a service.
  std::vector<std::pair<std::string, Action>> buttons;
  if (io_) {
    buttons.emplace_back("Export", Action::Export);
    buttons.emplace_back("Import", Action::Import);
    if (io_->can_share()) buttons.emplace_back("Share", Action::Share);
  }
  buttons.emplace_back("Random", Action::Random);
  buttons.emplace_back("Init", Action::Init);
  buttons.emplace_back("Save", Action::Save);
  buttons.emplace_back("Save As\u2026", Action::SaveAs);
  for (auto& [label, action] : buttons) {
    const float width = lettering_.width(label, TEXT_SIZE, 1.0f) + BUTTON_PADDING;
    footer_.push_back({std::move(label), action, width});
  }
  rebuild(editor);
}

PresetBrowser::Seen PresetBrowser::seen(const EditorState& editor) {
  return {editor.preset().name(), editor.preset().place(), editor.preset().notice()};
}

Place PresetBrowser::initial_place(const EditorState& editor) const {
  if (editor.preset().place()) return Place::of(*editor.preset().place());
  // Only the name is known: the first preset of that name, else the first place listed.
  for (const Entry& entry : all_entries(tree())) {
    if (entry.name == editor.preset().name()) return entry.place;
  }
  const auto& factory = shared_->borrow(SHARED_IN_USE)->factory;
  return factory.empty() ? Place::root() : Place::factory(std::string(factory.front().category));
}

// The callback only notes the row in the shared cell, and take_activations empties it after the
// list's input has returned. Acting inside the callback could rebuild the list, and so destroy the
// callback, while it is still running.
List PresetBrowser::make_list(const core::Rect& rect, std::vector<std::string> items, const Chosen& chosen) const {
  // The browser acts on a choice once the list has answered, with the editor in hand.
  return List(rect, std::move(items), [chosen](size_t row, EditorState&) {
    *chosen = row;
    return Reply{};
  });
}

MenuContext PresetBrowser::menu_context() const { return {shared_, rect_, surface_, places_width(), search_.sources}; }

// Returned by value, so the borrow is over when callers get the folders and they may borrow Shared
// again.
std::vector<presets::Folder> PresetBrowser::tree() const { return shared_->borrow(SHARED_IN_USE)->store->tree(); }

// Factory presets first, then the store's folders in tree order. Search results keep this order,
// and searches by name alone take the first match in it.
std::vector<Entry> PresetBrowser::all_entries(std::span<const presets::Folder> tree) const {
  std::vector<Entry> all;
  for (const model::FactoryPreset& preset : shared_->borrow(SHARED_IN_USE)->factory) {
    all.push_back({std::string(preset.name), Place::factory(std::string(preset.category))});
  }
  for (const presets::Folder& folder : tree) {
    const Place place = folder.name ? Place::folder(*folder.name) : Place::root();
    for (const std::string& name : folder.presets) all.push_back({name, place});
  }
  return all;
}

// The borrow lasts until show_places returns, so show_places must not borrow Shared mutably.
void PresetBrowser::rebuild_places() { show_places(shared_->borrow(SHARED_IN_USE)->place_rows()); }

// Enough after a change of the search text, which does not affect the places column.
void PresetBrowser::rebuild_presets(const EditorState& editor) { show_presets(editor, all_entries(tree())); }

// Both lists come from one reading of the store, so they cannot disagree about its folders. Set
// `place_` and the search text before calling.
void PresetBrowser::rebuild(const EditorState& editor) {
  const std::vector<presets::Folder> folders = tree();
  show_places(shared_->borrow(SHARED_IN_USE)->place_rows(folders));
  show_presets(editor, all_entries(folders));
}

void PresetBrowser::show_places(std::vector<PlaceRow> rows) {
  // Saved because the list is replaced as a whole below, which would lose it.
  const std::optional<size_t> hovered = places_.hovered;
  place_rows_ = std::move(rows);
  std::vector<std::string> labels;
  std::vector<bool> headings;
  for (const PlaceRow& row : place_rows_) {
    labels.push_back(place_label(row));
    headings.push_back(std::holds_alternative<PlaceRow::Heading>(row.value));
  }
  places_ = make_list(places_rect(), std::move(labels), chosen_place_);
  places_.dim_rows = std::move(headings);
  // The pointer is still where it was: rows it hovered keep their look where they remain.
  if (hovered && *hovered < place_rows_.size()) places_.hovered = hovered;
  // `hovered_place_` may name only a folder row, as folder_row_at does; it is dropped when its
  // index now falls on another kind of row or past the end.
  if (hovered_place_) {
    const Place* place = *hovered_place_ < place_rows_.size() ? place_rows_[*hovered_place_].place() : nullptr;
    if (place == nullptr || place->kind != Place::Kind::Folder) hovered_place_.reset();
  }
  if (const auto current = find_place(place_rows_, place_)) places_.open_at(*current);
}

void PresetBrowser::show_presets(const EditorState& editor, std::vector<Entry> all) {
  const std::optional<size_t> hovered = presets_.hovered;
  // By name from everywhere while searching, else the current place's.
  const std::string query = presets::lower_case(model::trim(search_text_));
  entries_.clear();
  for (Entry& entry : all) {
    const bool kept = query.empty() ? entry.place == place_ : presets::lower_case(entry.name).find(query) != std::string::npos;
    if (kept) entries_.push_back(std::move(entry));
  }
  std::vector<std::string> labels;
  for (const Entry& entry : entries_) labels.push_back(entry_label(entry));
  presets_ = make_list(presets_rect(), std::move(labels), chosen_preset_);
  if (hovered && *hovered < entries_.size()) presets_.hovered = hovered;
  if (hovered_preset_ && (*hovered_preset_ >= entries_.size() || !entries_[*hovered_preset_].place.is_user())) {
    hovered_preset_.reset();
  }
  // The editor's current preset, from its own place when that is known.
  const auto& name = editor.preset().name();
  if (!name) return;
  const auto& origin = editor.preset().place();
  const auto current = std::ranges::find_if(entries_, [&](const Entry& entry) {
    return entry.name == *name && (!origin || entry.place == Place::of(*origin));
  });
  if (current != entries_.end()) presets_.open_at(static_cast<size_t>(current - entries_.begin()));
}

std::string PresetBrowser::entry_label(const Entry& entry) const {
  // The same test show_presets uses, so the place is added exactly when rows from different places
  // can be mixed. A preset "Warm" in the user folder "Pads" then reads "Warm  ·  User · Pads".
  if (model::trim(search_text_).empty()) return entry.name;
  const std::string where = entry.place.kind == Place::Kind::Factory ? fmt::format("Factory \u00b7 {}", entry.place.name)
                                                                     : fmt::format("User \u00b7 {}", entry.place.label());
  return fmt::format("{}  \u00b7  {}", entry.name, where);
}

void PresetBrowser::load(size_t index, EditorState& editor) {
  if (index >= entries_.size()) return;
  const Entry entry = entries_[index];
  // The text may have gone since the list was built.
  presets::ReadResult text = std::unexpected(std::nullopt);
  if (entry.place.kind == Place::Kind::Factory) {
    for (const model::FactoryPreset& preset : shared_->borrow(SHARED_IN_USE)->factory) {
      if (preset.category == entry.place.name && preset.name == entry.name) {
        text = std::string(preset.text);
        break;
      }
    }
  } else {
    text = shared_->borrow(SHARED_IN_USE)->store->read_checked(entry.path());
  }
  if (!text) {
    // A file that is there but can't be read (too large, not text) says why.
    say(text.error() ? fmt::format("{}: {}", quoted(entry.name), *text.error())
                     : fmt::format("{} has gone", quoted(entry.name)));
    return;
  }
  auto parsed = model::Preset::parse(*text);
  if (!parsed) {
    say(fmt::format("{}: {}", quoted(entry.name), parsed.error()));
    return;
  }
  // The name it is listed under, whatever the file says.
  parsed->name = entry.name;
  editor.load_preset(*parsed);
  editor.preset().set_place(entry.place.origin());
  say(std::nullopt);
}

// None clears the line, which lets a problem of the store show through in user_message. The borrow
// is mutable, so callers must hold none of their own.
void PresetBrowser::say(std::optional<std::string> message) { shared_->borrow_mut(SHARED_IN_USE)->message = std::move(message); }

PanelUpdate PresetBrowser::update(const EditorState& editor) {
  Seen now = seen(editor);
  {
    // This borrow must end with the block, because tree() and place_rows below borrow Shared
    // again.
    auto s = shared_->borrow_mut(SHARED_IN_USE);
    if (now == seen_ && !s->dirty) return {};
    // Cleared at once, so one report from a panel causes one rebuild.
    s->dirty = false;
    // Copied only when the notice changes; otherwise an old notice would overwrite what a panel
    // has just reported. A notice that goes away clears the line as well.
    if (now.notice != seen_.notice) s->message = now.notice;
    // Taken before the check below, so a pending place that is not among the rows also falls back
    // to the root.
    if (s->pending_place) place_ = *std::exchange(s->pending_place, std::nullopt);
  }
  seen_ = std::move(now);
  const std::vector<presets::Folder> folders = tree();
  std::vector<PlaceRow> rows = shared_->borrow(SHARED_IN_USE)->place_rows(folders);
  // The current place's folder may have been deleted or renamed.
  if (!find_place(rows, place_)) place_ = Place::root();
  // `place_` is settled by now, which both calls need: the first selects its row, the second
  // filters by it.
  show_places(std::move(rows));
  show_presets(editor, all_entries(folders));
  return {PanelUpdate::Whole{}};
}

std::optional<std::string> PresetBrowser::user_message() const {
  const auto s = shared_->borrow(SHARED_IN_USE);
  // A message hides the store's own problem until it is cleared.
  return s->message ? s->message : s->store->problem();
}

std::optional<core::Rect> PresetBrowser::opaque() const { return opaque_inside_rim(rect_); }

core::CursorShape PresetBrowser::cursor(core::Point position) const {
  return places_.row_at(position) || presets_.row_at(position) ? core::CursorShape::PointingHand
                                                                : core::CursorShape::Arrow;
}

// A browser 520 wide has a share of 187.2, held to 170; one 250 wide has 90, raised to 100.
float PresetBrowser::places_width() const {
  // In double, so that a share that should come out whole (0.36 x 300) does.
  const auto share = static_cast<float>(PLACES_SHARE * static_cast<double>(rect_.w));
  return std::min(PLACES_MAX, std::max(PLACES_MIN, share));
}

core::Rect PresetBrowser::search_rect() const {
  // The field ends 31 units from the right edge, 8 short of the close button and 4 short of the
  // area that takes its press.
  return {rect_.x + EDGE, rect_.y + EDGE, rect_.w - 36.0f, FIELD_HEIGHT};
}

core::Rect PresetBrowser::close_rect() const {
  return {rect_.x + rect_.w - 23.0f, rect_.y + EDGE, FIELD_HEIGHT, FIELD_HEIGHT};
}

// Four units larger than close_rect on each side, and ending 27 units down, where the lists begin.
core::Rect PresetBrowser::close_hit_rect() const { return {rect_.x + rect_.w - 27.0f, rect_.y + 1.0f, 26.0f, 26.0f}; }

core::Rect PresetBrowser::places_rect() const {
  return {rect_.x + 4.0f, rect_.y + LISTS_TOP, places_width(), rect_.h - LISTS_SPARE};
}

core::Rect PresetBrowser::presets_rect() const {
  const float wp = places_width();
  // At 520 by 320 the places span 4 to 174 and the presets 178 to 516, both from 27 to 291 down.
  // The gap of 4 is what in_places_column splits in the middle, so changing it means changing the
  // 2 there.
  return {rect_.x + wp + 8.0f, rect_.y + LISTS_TOP, rect_.w - wp - 12.0f, rect_.h - LISTS_SPARE};
}

core::Rect PresetBrowser::status_rect() const {
  // The status line stops 4 units short of the first button. The footer always has one, as the
  // constructor adds four buttons even without a service.
  const float bx = footer_button(0).x;
  return {rect_.x + 1.0f, rect_.y + rect_.h - 29.0f, bx - rect_.x - 5.0f, 28.0f};
}

core::Rect PresetBrowser::footer_button(size_t i) const {
  // The row keeps its natural widths while they fit and shrinks evenly when they do not.
  float row = 0.0f;
  for (const FooterButton& button : footer_) row += button.natural_width + BUTTON_GAP;
  // In a browser 306 wide, a row of 400 has 300 to fit in, so the factor is 0.75 and a button 40
  // wide becomes 30. The factor never exceeds 1, so buttons are not stretched.
  const float g = std::min(1.0f, (rect_.w - 6.0f) / row);
  float from_right = 0.0f;
  // Buttons are placed from the right: the offset of button `i` covers itself and those after it,
  // gaps included. `i` must be a valid index.
  for (size_t j = i; j < footer_.size(); ++j) from_right += footer_[j].natural_width + BUTTON_GAP;
  return {std::round(rect_.x + rect_.w - 1.0f - from_right * g), rect_.y + rect_.h - FOOTER_FROM_BOTTOM,
          std::floor(g * footer_[i].natural_width), BUTTON_HEIGHT};
}

std::vector<std::string> PresetBrowser::footer_labels() const {
  std::vector<std::string> labels;
  for (const FooterButton& button : footer_) labels.push_back(button.label);
  return labels;
}

core::Rect browser_rect(core::Size surface) {
  // fmin keeps the full size on an axis whose surface size is not a number.
  const core::Size size{std::fmin(LARGEST.w, surface.w - SURFACE_SPARE), std::fmin(LARGEST.h, surface.h - SURFACE_SPARE)};
  // An 800 by 600 surface gets the full 520 by 320 at (140, 140); a 400 by 300 one gets 384 by 284
  // at (8, 8).
  return {std::round((surface.w - size.w) / 2.0f), std::round((surface.h - size.h) / 2.0f), size.w, size.h};
}

std::unique_ptr<PresetBrowser> browser_for(const EditorState& editor) {
  if (!editor.preset().store()) return nullptr;
  const core::Size surface = editor.layout().size;
  return std::make_unique<PresetBrowser>(browser_rect(surface), surface, std::make_unique<presets::SharedStore>(*editor.preset().store()),
                                         editor.preset().factory(), editor);
}

}  // namespace orvane::editor
