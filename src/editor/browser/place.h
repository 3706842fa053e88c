#pragma once
// What the preset browser lists: the places presets live in (the user root, a user folder,
// a factory category), the rows of its places column, and the rows of its preset list.
// A place corresponds one to one to the editor's record of where its preset came from.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "editor/preset_session.h"

namespace orvane::editor {

/// Where a browser entry lives.
struct Place {
  enum class Kind : uint8_t {
    /// The user root, shown as "Uncategorised".
    Root,
    /// A category of factory presets.
    Factory,
    /// A named user folder.
    Folder,
  };
  Kind kind = Kind::Root;
  /// The category or folder name; empty for the root.
  std::string name;

  static Place root() { return {}; }
  static Place factory(std::string category) { return {Kind::Factory, std::move(category)}; }
  static Place folder(std::string name) { return {Kind::Folder, std::move(name)}; }

  /// True for the root and user folders.
  bool is_user() const { return kind != Kind::Factory; }
  /// The user folder a preset of this place is stored in: none for the root (and factory).
  std::optional<std::string> user_folder() const {
    return kind == Kind::Folder ? std::optional(name) : std::nullopt;
  }
  /// "Uncategorised", the category or the folder name.
  std::string_view label() const;

  /// The place of an editor origin.
  static Place of(const PresetPlace& origin);
  /// The editor origin of this place.
  PresetPlace origin() const;

  friend bool operator==(const Place&, const Place&) = default;
};

/// One row of the places column.
struct PlaceRow {
  /// A caption above a group of places; it cannot be selected.
  struct Heading {
    std::string text;
    friend bool operator==(const Heading&, const Heading&) = default;
  };
  /// The row that creates a folder.
  struct NewFolder {
    friend bool operator==(const NewFolder&, const NewFolder&) = default;
  };
  std::variant<Place, Heading, NewFolder> value;

  /// The place of a place row, else null.
  const Place* place() const { return std::get_if<Place>(&value); }

  friend bool operator==(const PlaceRow&, const PlaceRow&) = default;
};

/// One row of the preset list.
struct Entry {
  std::string name;
  Place place;

  /// Where a user preset is stored.
  presets::PresetPath path() const { return presets::PresetPath(place.user_folder(), name); }

  friend bool operator==(const Entry&, const Entry&) = default;
};

/// The row of `rows` that is `place`, if there is one.
std::optional<size_t> find_place(std::span<const PlaceRow> rows, const Place& place);

/// The text of a places row: places and "+ New Folder" indented by three spaces, headings as they are.
std::string place_label(const PlaceRow& row);

}  // namespace orvane::editor
