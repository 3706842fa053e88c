#pragma once
// Where one user preset lives in a store: a name, in the root or in one folder under it.
// Folders do not nest, so a tree is a flat list of folders, the root first.

#include <optional>
#include <string>
#include <vector>

namespace orvane::presets {

/// The address of one user preset.
struct PresetPath {
  /// The preset's name, without extension.
  std::string name;
  /// The folder's name; absent for the root.
  std::optional<std::string> folder;

  PresetPath() = default;
  /// Copies both arguments; no validation (that is `valid_path`'s job).
  PresetPath(std::optional<std::string> folder, std::string name)
      : name(std::move(name)), folder(std::move(folder)) {}

  /// "folder/name", or the bare name in the root: the form every message uses.
  std::string to_string() const;

  friend bool operator==(const PresetPath&, const PresetPath&) = default;
};

/// One folder of a store tree with its presets in `sort_names` order.
struct Folder {
  /// The folder's name; absent for the root.
  std::optional<std::string> name;
  /// The names of the presets held directly in this folder.
  std::vector<std::string> presets;

  friend bool operator==(const Folder&, const Folder&) = default;
};

}  // namespace orvane::presets
