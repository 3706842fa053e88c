#pragma once
// The one preset store in memory for tests and fuzz targets. It keeps the promises a real
// store makes (names validated, the root first, folders and presets in `sort_names` order,
// folders created by a write into them) so that code tested against it behaves the same
// over the preset directory; the public fields inject failures and record misuse.

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "presets/names.h"
#include "presets/preset_store.h"

namespace orvane::test_support {

class MemoryStore : public presets::PresetStore {
 public:
  /// A store holding the empty root and the named empty folders; `destroyed`, when given,
  /// is set once the store is gone.
  explicit MemoryStore(const std::vector<std::string>& folders = {}, bool* destroyed = nullptr)
      : destroyed_(destroyed) {
    for (const auto& name : folders) folders_[name];
  }
  ~MemoryStore() override {
    if (destroyed_ != nullptr) *destroyed_ = true;
  }

  std::vector<presets::Folder> tree() const override {
    std::vector<presets::Folder> tree;
    for (const auto& [folder, texts] : folders_) {
      presets::Folder entry{folder, {}};
      for (const auto& [name, text] : texts) entry.presets.push_back(name);
      presets::sort_names(entry.presets);
      tree.push_back(std::move(entry));
    }
    // The map holds the root first; the named folders follow in the store's name order.
    std::stable_sort(tree.begin() + 1, tree.end(), [](const presets::Folder& a, const presets::Folder& b) {
      return presets::lower_case(*a.name) < presets::lower_case(*b.name);
    });
    return tree;
  }

  std::optional<std::string> read(const presets::PresetPath& path) const override {
    const auto folder = folders_.find(path.folder);
    if (folder == folders_.end() || !folder->second.contains(path.name)) return std::nullopt;
    if (unreadable.contains(path.to_string())) return std::nullopt;
    return folder->second.at(path.name);
  }

  presets::StoreResult write(const presets::PresetPath& path, std::string_view text) override {
    auto valid = presets::valid_path(path);
    if (!valid) return std::unexpected(valid.error());
    if (!(*valid == path)) ++untrimmed_names;
    if (refused_writes.contains(valid->name)) return std::unexpected(std::string("disk full"));
    folders_[valid->folder][valid->name] = std::string(text);
    return {};
  }

  presets::StoreResult add_folder(std::string_view name) override {
    if (refuse_folders) return std::unexpected(std::string("disk full"));
    auto valid = presets::valid_folder_name(name);
    if (!valid) return std::unexpected(valid.error());
    if (*valid != name) ++untrimmed_names;
    if (folders_.contains(*valid)) {
      ++repeated_folders;
      return std::unexpected(std::string("exists"));
    }
    folders_[*valid];
    return {};
  }

  std::vector<presets::WriteResult> write_all(std::span<const presets::PresetWrite> writes) override {
    ++batches;
    return PresetStore::write_all(writes);
  }

  presets::StoreResult remove(const presets::PresetPath&) override { return unused(); }
  presets::StoreResult rename_folder(std::string_view, std::string_view) override { return unused(); }
  presets::StoreResult remove_folder(std::string_view) override { return unused(); }
  presets::StoreResult rename(const presets::PresetPath&, std::string_view) override { return unused(); }
  presets::StoreResult move_to(const presets::PresetPath&, const std::optional<std::string>&) override {
    return unused();
  }

  /// Every preset as "folder/name" -> text.
  std::map<std::string, std::string> contents() const {
    std::map<std::string, std::string> all;
    for (const auto& [folder, texts] : folders_) {
      for (const auto& [name, text] : texts) all[presets::PresetPath(folder, name).to_string()] = text;
    }
    return all;
  }

  /// How many presets the store holds in all folders.
  size_t preset_count() const {
    size_t count = 0;
    for (const auto& [folder, texts] : folders_) count += texts.size();
    return count;
  }

  /// add_folder fails with "disk full".
  bool refuse_folders = false;
  /// Preset names whose write fails with "disk full".
  std::set<std::string> refused_writes;
  /// "folder/name" paths that read as missing although they are stored.
  std::set<std::string> unreadable;
  /// Names given to write or add_folder that the name rules accepted only after trimming.
  size_t untrimmed_names = 0;
  /// add_folder calls for a folder that already existed.
  size_t repeated_folders = 0;
  /// write_all calls.
  size_t batches = 0;

 private:
  static presets::StoreResult unused() { return std::unexpected(std::string("not kept in memory")); }

  std::map<std::optional<std::string>, std::map<std::string, std::string>> folders_{{std::nullopt, {}}};
  bool* destroyed_;
};

}  // namespace orvane::test_support
