/*
 * Converts places to and from the editor's origins, finds a place among the column's rows and
 * writes the rows' text.
 */
#include "editor/browser/place.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/overloaded.h"
#include "presets/names.h"

namespace orvane::editor {
namespace {

// Places sit under their heading, set in by this much.
constexpr std::string_view INDENT = "   ";

}  // namespace

std::string_view Place::label() const { return kind == Kind::Root ? presets::ROOT_FOLDER_NAME : name; }

Place Place::of(const PresetPlace& origin) {
  if (const auto* factory = std::get_if<FactoryPlace>(&origin)) return Place::factory(factory->category);
  // std::get throws if the origin holds neither a factory nor a user place, so a new kind of
  // origin needs a branch here.
  const auto& folder = std::get<UserPlace>(origin).folder;
  return folder ? Place::folder(*folder) : Place::root();
}

PresetPlace Place::origin() const {
  // A factory origin must be told apart first, as user_folder gives none for it just as for the
  // root.
  if (kind == Kind::Factory) return FactoryPlace{name};
  return UserPlace{user_folder()};
}

std::optional<size_t> find_place(std::span<const PlaceRow> rows, const Place& place) {
  // Kind and name are both compared, so a factory category "Bass" never matches a user folder
  // "Bass".
  const auto row = std::ranges::find_if(rows, [&](const PlaceRow& r) { return r.place() != nullptr && *r.place() == place; });
  if (row == rows.end()) return std::nullopt;
  return static_cast<size_t>(row - rows.begin());
}

std::string place_label(const PlaceRow& row) {
  return std::visit(base::Overloaded{
                        [](const Place& place) { return fmt::format("{}{}", INDENT, place.label()); },
                        [](const PlaceRow::Heading& heading) { return heading.text; },
                        [](const PlaceRow::NewFolder&) { return fmt::format("{}+ New Folder", INDENT); },
                    },
                    row.value);
}

}  // namespace orvane::editor
