#pragma once
// The editor's record of the current preset: what it is called, where it came from and
// whether the values have moved since it was loaded or saved.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace orvane::editor {

/// A preset in the user store: at its root (no folder) or in one folder.
struct UserPlace {
  std::optional<std::string> folder;
  friend bool operator==(const UserPlace&, const UserPlace&) = default;
};
/// A built-in preset of one category.
struct FactoryPlace {
  std::string category;
  friend bool operator==(const FactoryPlace&, const FactoryPlace&) = default;
};
/// Where the current preset lives.
using PresetPlace = std::variant<UserPlace, FactoryPlace>;

/// The current-preset record of the editor state.
struct PresetSession {
  std::optional<std::string> name;
  std::optional<std::string> comment;
  std::optional<PresetPlace> place;
  /// Values changed since the last load or save.
  bool modified = false;
  /// True while a load applies values, so they do not count as changes.
  bool loading = false;
  /// A short message for the user.
  std::optional<std::string> notice;

  /// True when a store is attached and its factory list has this category.
  bool has_factory_category(std::string_view category) const;
};

}  // namespace orvane::editor
