#pragma once
// The editor's record of the current preset: what it is called, where it came from,
// whether the values have moved since it was loaded or saved, and the services the preset
// operations use (the user store, the factory list, the import/export service). What needs
// only the record, or only reads the values, is done here: capturing and writing presets,
// finding the preset a step reaches, drawing the next random seed, checking a text's
// product, importing libraries and keeping the record in the UI state. Loading values is
// the editor state's, which brackets each load with `start_load` and `finish_load`.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "editor/random.h"
#include "editor/ui/prompt.h"
#include "model/model.h"
#include "model/preset.h"
#include "model/preset_version.h"
#include "model/ui_entry.h"
#include "presets/library.h"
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

/// The current-preset record of the editor state, with the services its operations use.
/// What loads values is the editor state's, since only it reaches the engine; the record
/// changes only through the operations below.
class PresetSession {
 public:
  // The record: what the current preset is, where it lives, whether it moved since.

  const std::optional<std::string>& name() const { return name_; }
  const std::optional<std::string>& comment() const { return comment_; }
  const std::optional<PresetPlace>& place() const { return place_; }
  /// The place when it is in the user store; null otherwise.
  const UserPlace* user_place() const { return place_ ? std::get_if<UserPlace>(&*place_) : nullptr; }
  /// Values changed since the last load or save.
  bool modified() const { return modified_; }
  /// A short message for the user.
  const std::optional<std::string>& notice() const { return notice_; }
  /// The folder a Save As dialog proposes when the preset has no user folder.
  const std::optional<std::string>& suggested_folder() const { return suggested_folder_; }
  /// How many presets have been loaded; a shell that tells its host what is loaded compares it.
  uint64_t loads() const { return loads_; }
  /// State of the seed generator for random presets.
  uint64_t seed_state() const { return seed_state_; }

  // The services: the user store, the built-in presets, import and export, the product.

  /// The user preset store; null when the editor keeps no user presets.
  presets::SharedStore* store() { return store_ ? &*store_ : nullptr; }
  const presets::SharedStore* store() const { return store_ ? &*store_ : nullptr; }
  /// The product's built-in presets.
  std::span<const model::FactoryPreset> factory() const { return factory_; }
  /// The import/export service of the open window.
  const std::shared_ptr<presets::PresetIo>& io() const { return io_; }
  /// A host's prompter for texts asked outside the window; without one fields take typed keys.
  const std::shared_ptr<TextPrompter>& prompter() const { return prompter_; }
  /// Written into captured presets and required of imported ones.
  const std::optional<model::AppVersion>& app_version() const { return app_version_; }

  /// Attaches the user store and the product's factory list, releasing any earlier store.
  void attach_store(std::unique_ptr<presets::PresetStore> store, std::span<const model::FactoryPreset> factory);
  /// The editor keeps no user presets from now on; the factory list stays.
  void detach_store() { store_.reset(); }
  /// Attaches the import/export service, replacing any earlier one.
  void attach_io(std::shared_ptr<presets::PresetIo> io) { io_ = std::move(io); }
  /// Text fields ask `prompter` for their texts from now on; none lets them take typed keys.
  void attach_prompter(std::shared_ptr<TextPrompter> prompter) { prompter_ = std::move(prompter); }
  /// Captured presets carry `version`, and imported ones must be accepted by it.
  void set_app_version(model::AppVersion version) { app_version_ = std::move(version); }

  // How the record follows loads, edits, saves and the store.

  /// A load of `loaded` begins: its comment is taken, the preset counts as unmodified, and
  /// the values applied until `finish_load` do not count as changes.
  void start_load(const model::Preset& loaded);
  /// The load begun by `start_load` is done: the record names `loaded` and counts the load.
  void finish_load(const model::Preset& loaded);
  /// An edit reached the engine: the preset is modified, unless a load applied it.
  void note_edit() {
    if (!loading_) modified_ = true;
  }
  /// The values were written as `name` at `place`: the preset is that one, unmodified.
  void mark_saved(std::string name, PresetPlace place);
  /// Where the current preset lives from now on: where it was loaded from, where the store
  /// moved it, or nowhere once only its name is known.
  void set_place(std::optional<PresetPlace> place) { place_ = std::move(place); }
  /// The store renamed the current preset.
  void rename(std::string name) { name_ = std::move(name); }
  /// The current preset has neither name nor place, as after "Init".
  void forget() {
    name_.reset();
    place_.reset();
  }

  /// Shows `text` as the notice.
  void set_notice(std::string text) { notice_ = std::move(text); }
  void clear_notice() { notice_.reset(); }
  /// Clears the notice once it has been shown long enough, unless a newer one replaced it.
  void expire_notice(std::string_view shown) {
    if (notice_ == shown) notice_.reset();
  }

  /// Stirs `bits` into the seed generator, so that editors started alike draw apart.
  void mix_seed(uint64_t bits) { seed_state_ ^= bits; }
  /// Advances the session's generator and returns the seed of the next random preset.
  Seed next_seed();

  // The record as the plug-in state keeps it.

  /// Appends the record's UI-state pairs to `entries`.
  void save_ui_state(std::vector<model::UiEntry>& entries) const;
  /// Clears the record, then takes the preset pairs of `entries` in order (later ones win);
  /// other keys, and places that do not resolve here, are left alone.
  void restore_ui_state(std::span<const model::UiEntry> entries);

  // Preset operations that only read the values.

  /// The values of `model` as a preset named `name`, with the product and the comment.
  model::Preset capture_preset(std::string_view name, const model::Model& model) const;
  /// The current preset's name ("Init" without one) and the text of `model`'s values under it.
  std::pair<std::string, std::string> current_preset_text(const model::Model& model) const;
  /// Writes `model`'s values as `name` into `folder` (the root when absent) of the store.
  std::expected<void, std::string> write_user_preset(std::string_view name, std::optional<std::string> folder,
                                                     const model::Model& model);
  /// Saves `model`'s values over the current user preset; nothing when there is none.
  std::optional<std::expected<void, std::string>> save_preset_in_place(const model::Model& model);

  /// The next (or previous) of all presets: factory presets first, then the user store in
  /// its tree order, wrapping both ways from the current preset, or the first (last)
  /// without one. Why not, when there are none or the target cannot be read.
  std::expected<SteppedPreset, std::string> neighbour(bool forward) const;
  /// Whether a text written by `product` at `version` may load; any may without
  /// `app_version`.
  std::expected<void, std::string> accepts(const std::optional<std::string>& product,
                                           const std::optional<std::string>& version) const;
  /// Why `library` can't be imported here, as a notice; nothing when it can.
  std::optional<std::string> library_refusal(const presets::Library& library) const;
  /// Imports a library text into the store and says how it went in the notice.
  void import_library_text(std::string_view text);

 private:
  bool has_factory_category(std::string_view category) const;
  std::optional<PresetPlace> resolve_place(std::string_view value) const;

  std::optional<std::string> name_;
  std::optional<std::string> comment_;
  std::optional<PresetPlace> place_;
  bool modified_ = false;
  /// True while a load applies values, so they do not count as changes.
  bool loading_ = false;
  std::optional<std::string> notice_;
  std::optional<std::string> suggested_folder_;
  std::optional<presets::SharedStore> store_;
  std::span<const model::FactoryPreset> factory_;
  std::shared_ptr<presets::PresetIo> io_;
  std::shared_ptr<TextPrompter> prompter_;
  std::optional<model::AppVersion> app_version_;
  uint64_t loads_ = 0;
  uint64_t seed_state_ = 0;
};

/// The notice for a preset import's outcome: its name, or why it was refused.
std::string preset_import_notice(const std::expected<std::string, std::string>& imported);

}  // namespace orvane::editor
