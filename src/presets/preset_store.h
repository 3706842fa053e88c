#pragma once
// The user-preset storage seen by the editor, the browser and the library importer:
// a flat tree of named texts, independent of where they live. Stores never parse
// preset text; they only keep it, and every failure is one sentence for the user.

#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref_cell.h"
#include "presets/names.h"
#include "presets/preset_path.h"

namespace orvane::presets {

/// Success of a changing store operation, or the message to show.
using StoreResult = std::expected<void, std::string>;

/// One preset of a batch write: where it goes and its text (not owned).
struct PresetWrite {
  PresetPath path;
  std::string_view text;
  /// False for a name the caller chose because it was free: when another program has taken
  /// it since, that preset stays and the write reports `Written::NameTaken`.
  bool replace = true;
};

/// How a write of a batch that did not fail ended.
enum class Written {
  Stored,
  /// The write may not replace, and a preset of that name is there: nothing was written.
  NameTaken,
};

/// One result of a batch write: how it ended, or the message to show.
using WriteResult = std::expected<Written, std::string>;

/// A preset's text, or why it can't be had: no reason when it is simply not there.
using ReadResult = std::expected<std::string, std::optional<std::string>>;

/// A place that keeps user presets by `PresetPath`; operations in dispatch-table order.
class PresetStore {
 public:
  virtual ~PresetStore() = default;

  /// Every folder and preset: the root first, then named folders in `sort_names` order.
  virtual std::vector<Folder> tree() const = 0;
  /// The preset's text; nothing for an invalid, missing or unreadable preset.
  virtual std::optional<std::string> read(const PresetPath& path) const = 0;
  /// Creates or replaces a preset, creating its folder when missing.
  virtual StoreResult write(const PresetPath& path, std::string_view text) = 0;
  /// Deletes one preset; a missing preset is a failure.
  virtual StoreResult remove(const PresetPath& path) = 0;
  /// Creates an empty folder; an existing folder of that name is a failure.
  virtual StoreResult add_folder(std::string_view name) = 0;
  /// Renames a folder with its contents; the same name succeeds, a case-only change is allowed.
  virtual StoreResult rename_folder(std::string_view old_name, std::string_view new_name) = 0;
  /// Deletes a folder and every preset in it.
  virtual StoreResult remove_folder(std::string_view name) = 0;
  /// Why the store cannot work at all, if it cannot.
  virtual std::optional<std::string> problem() const;
  /// True when the preset can be read.
  virtual bool exists(const PresetPath& path) const;
  /// Gives the preset a new name in its folder.
  virtual StoreResult rename(const PresetPath& path, std::string_view new_name) = 0;
  /// Moves the preset, keeping its name, into `folder` (absent: the root).
  virtual StoreResult move_to(const PresetPath& path,
                              const std::optional<std::string>& folder) = 0;
  /// Makes an empty folder "New Folder" (or "New Folder N") and returns its name.
  virtual std::expected<std::string, std::string> create_folder();
  /// Writes many presets as `write` would one after another, with one result per preset in
  /// order; a store on disk makes the whole batch safe at once instead of preset by preset.
  virtual std::vector<WriteResult> write_all(std::span<const PresetWrite> writes);
  /// `read` with the reason a preset that is there can't be read (too large, not text).
  virtual ReadResult read_checked(const PresetPath& path) const;
};

/// One boxed store shared by the editor, its browsers and the library code on one thread.
/// Copies share the store; each call borrows it, so a call made from inside another
/// changing call (a re-entrant store) is caught instead of corrupting it.
class SharedStore final : public PresetStore {
 public:
  /// Takes ownership of `store`, which must not be null.
  explicit SharedStore(std::unique_ptr<PresetStore> store);
  // Copy-only: a move would leave an empty handle behind.
  SharedStore(const SharedStore&) = default;
  SharedStore& operator=(const SharedStore&) = default;

  std::vector<Folder> tree() const override;
  std::optional<std::string> read(const PresetPath& path) const override;
  StoreResult write(const PresetPath& path, std::string_view text) override;
  StoreResult remove(const PresetPath& path) override;
  StoreResult add_folder(std::string_view name) override;
  StoreResult rename_folder(std::string_view old_name, std::string_view new_name) override;
  StoreResult remove_folder(std::string_view name) override;
  std::optional<std::string> problem() const override;
  bool exists(const PresetPath& path) const override;
  StoreResult rename(const PresetPath& path, std::string_view new_name) override;
  StoreResult move_to(const PresetPath& path,
                      const std::optional<std::string>& folder) override;
  std::expected<std::string, std::string> create_folder() override;
  std::vector<WriteResult> write_all(std::span<const PresetWrite> writes) override;
  ReadResult read_checked(const PresetPath& path) const override;

  /// How many handles share this store.
  long use_count() const { return cell_.use_count(); }

 private:
  // Const calls forward through a shared borrow; the cell itself is shared, not const.
  base::RefCell<PresetStore>::Ref shared() const;
  base::RefCell<PresetStore>::RefMut exclusive() const;

  std::shared_ptr<base::RefCell<PresetStore>> cell_;
};

}  // namespace orvane::presets
