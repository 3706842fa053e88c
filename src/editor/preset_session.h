#pragma once
// The editor's record of the current preset: what it is called, where it came from,
// whether the values have moved since it was loaded or saved, and the services the preset
// operations use (the user store, the factory list, the import/export service). What needs
// only the record is done here: finding the preset a step reaches, drawing the next random
// seed and checking a text's product; the editor state adds the model.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "editor/random.h"
#include "editor/ui/prompt.h"
#include "model/preset.h"
#include "model/preset_version.h"
#include "presets/preset_io.h"
#include "presets/preset_store.h"

namespace orvane::editor {

/// The name shown for the neutral preset, which has no name of its own.
inline constexpr std::string_view INIT_NAME = "Init";

/// `name` in curly quotation marks, as every preset message quotes a name.
std::string quoted(std::string_view name);
/// The notice for an import that failed, and why.
std::string import_failed(std::string_view why);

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

/// A preset stepping reaches: where it lives and its parsed text, named as it is listed.
struct SteppedPreset {
  PresetPlace place;
  model::Preset preset;
};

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
  /// The folder a Save As dialog proposes when the preset has no user folder.
  std::optional<std::string> suggested_folder;
  /// The user preset store; absent when the editor keeps no user presets.
  std::optional<presets::SharedStore> store;
  /// The product's built-in presets.
  std::span<const model::FactoryPreset> factory;
  /// The import/export service of the open window.
  std::shared_ptr<presets::PresetIo> io;
  /// A host's prompter for texts asked outside the window; without one fields take typed keys.
  std::shared_ptr<TextPrompter> prompter;
  /// Written into captured presets and required of imported ones.
  std::optional<model::AppVersion> app_version;
  /// How many presets have been loaded; a shell that tells its host what is loaded compares it.
  uint64_t loads = 0;
  /// State of the seed generator for random presets.
  uint64_t seed_state = 0;

  /// True when a store is attached and its factory list has this category.
  bool has_factory_category(std::string_view category) const;
  /// The next (or previous) of all presets: factory presets first, then the user store in
  /// its tree order, wrapping both ways from the current preset, or the first (last)
  /// without one. Why not, when there are none or the target cannot be read.
  std::expected<SteppedPreset, std::string> neighbour(bool forward) const;
  /// Advances the session's generator and returns the seed of the next random preset.
  Seed next_seed();
  /// Whether a text written by `product` at `version` may load; any may without
  /// `app_version`.
  std::expected<void, std::string> accepts(const std::optional<std::string>& product,
                                           const std::optional<std::string>& version) const;
};

}  // namespace orvane::editor
