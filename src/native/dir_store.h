#pragma once
// User presets as files: `<root>/<name>.preset` and `<root>/<folder>/<name>.preset`, so
// the tree is read straight from directory listings and other programs' changes show at
// once. Every name passes the store's name rules before it touches the file system,
// every directory a change touches is proved to lie inside the canonical root and is then
// reached from the root's open descriptor without following links, and a preset is written
// whole to a hidden temporary file that then takes the target's name in one rename, so
// readers never see half a preset. Other instances may work on the same directory at the
// same moment: temporary files are never shared, and a rename that was decided on a name
// being free never replaces a preset that took the name meanwhile.

#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/unique_fd.h"
#include "presets/preset_store.h"

namespace orvane::native {

/// The preset store over one directory of the local file system.
class DirStore final : public presets::PresetStore {
 public:
  /// A store at `root`, which need not exist yet: changing operations create it. Temporary
  /// files that killed writes left there are removed.
  explicit DirStore(std::filesystem::path root);

  /// `<data home>/<product>/presets`, from XDG_DATA_HOME or HOME; nothing without either.
  static std::optional<std::filesystem::path> default_for(std::string_view vendor,
                                                          std::string_view product);

  /// Creates the root when missing and returns its canonical form.
  std::expected<std::filesystem::path, std::string> root() const;
  /// The file that holds the preset at `path` (a validated path).
  std::filesystem::path file(const presets::PresetPath& path) const;
  /// Succeeds when `dir` resolves to the canonical root or a directory beneath it.
  presets::StoreResult ensure_within(const std::filesystem::path& dir) const;
  /// The directory of the folder `name`: a real directory, inside the root, not the root.
  std::expected<std::filesystem::path, std::string> existing_folder(std::string_view name) const;
  /// Moves the preset file at `from` to `to` (both validated), never over another preset.
  presets::StoreResult relocate(const presets::PresetPath& from, const presets::PresetPath& to);

  std::vector<presets::Folder> tree() const override;
  std::optional<std::string> read(const presets::PresetPath& path) const override;
  /// Reads only a regular file, never more than an import would, without ever blocking.
  presets::ReadResult read_checked(const presets::PresetPath& path) const override;
  presets::StoreResult write(const presets::PresetPath& path, std::string_view text) override;
  presets::StoreResult remove(const presets::PresetPath& path) override;
  presets::StoreResult add_folder(std::string_view name) override;
  presets::StoreResult rename_folder(std::string_view old_name, std::string_view new_name) override;
  presets::StoreResult remove_folder(std::string_view name) override;
  presets::StoreResult rename(const presets::PresetPath& path, std::string_view new_name) override;
  presets::StoreResult move_to(const presets::PresetPath& path,
                      const std::optional<std::string>& folder) override;
  /// The presets' texts all go to temporary files and reach the disk together before any
  /// of them is renamed into place, so a batch is as safe as single writes but waits for
  /// the disk about once per round of files, not once per preset. A write that may not
  /// replace reports `NameTaken` instead of renaming over a preset that took its name.
  std::vector<presets::WriteResult> write_all(std::span<const presets::PresetWrite> writes) override;

 private:
  std::filesystem::path directory(const std::optional<std::string>& folder) const;
  // The root, created when missing, opened as a directory.
  std::expected<base::UniqueFd, std::string> open_root() const;
  // The validated `folder` (absent: the root) opened from `root` without following a link.
  std::expected<base::UniqueFd, std::string> open_directory(int root,
                                                            const std::optional<std::string>& folder) const;
  // What a write makes sure of before touching its file in the validated `folder`: the
  // root exists, the folder too (created when missing), and it lies inside the root. The
  // folder comes back open: writes go through that descriptor, never its path again.
  std::expected<base::UniqueFd, std::string> prepare_directory(const std::optional<std::string>& folder);

  std::filesystem::path root_;
};

}  // namespace orvane::native
