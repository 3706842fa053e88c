#include "presets/preset_store.h"

#include <set>
#include <utility>

#include "base/fatal.h"

namespace orvane::presets {

std::optional<std::string> PresetStore::problem() const { return std::nullopt; }

// Costs a full read of the text; an invalid path counts as absent because `read` gives nothing for
// it.
bool PresetStore::exists(const PresetPath& path) const { return read(path).has_value(); }

std::expected<std::string, std::string> PresetStore::create_folder() {
  static constexpr std::string_view BASE = "New Folder";
  // Step 1: the names in use, compared by lower-case form so that a store on a file
  // system that ignores case never gets a name it would consider taken.
  std::set<std::string> taken;
  size_t named = 0;
  for (const Folder& folder : tree()) {
    if (!folder.name) continue;
    taken.insert(lower_case(*folder.name));
    ++named;
  }
  // Step 2: n named folders leave one of "New Folder", 2, ..., n + 1 free.
  std::string name(BASE);
  // With "New Folder" and "new folder 2" present, `named` is 2, so numbers up to 3 are tried and
  // "New Folder 3" is returned.
  for (size_t number = 2; taken.contains(lower_case(name)) && number <= named + 1; ++number) {
    name = std::string(BASE) + " " + std::to_string(number);
  }
  auto added = add_folder(name);
  if (!added) return std::unexpected(std::move(added.error()));
  return name;
}

std::vector<WriteResult> PresetStore::write_all(std::span<const PresetWrite> writes) {
  std::vector<WriteResult> results;
  results.reserve(writes.size());
  for (const PresetWrite& one : writes) {
    // A store that only this program changes can look before it writes.
    if (!one.replace && exists(one.path)) {
      results.emplace_back(Written::NameTaken);
      continue;
    }
    auto written = write(one.path, one.text);
    results.push_back(written ? WriteResult(Written::Stored) : std::unexpected(std::move(written.error())));
  }
  return results;
}

ReadResult PresetStore::read_checked(const PresetPath& path) const {
  if (auto text = read(path)) return std::move(*text);
  return std::unexpected(std::nullopt);
}

namespace {

constexpr std::string_view READ_WHILE_CHANGING =
    "SharedStore: read while the store is being changed; don't call the shared store from "
    "inside a store operation";
constexpr std::string_view CHANGE_WHILE_IN_USE =
    "SharedStore: store changed while already in use; don't call the shared store from "
    "inside a store operation";

}  // namespace

SharedStore::SharedStore(std::unique_ptr<PresetStore> store) {
  if (!store) base::fatal("SharedStore: given no store; create the store before sharing it");
  cell_ = std::make_shared<base::RefCell<PresetStore>>(std::move(store));
}

base::RefCell<PresetStore>::Ref SharedStore::shared() const { return cell_->borrow(READ_WHILE_CHANGING); }

base::RefCell<PresetStore>::RefMut SharedStore::exclusive() const { return cell_->borrow_mut(CHANGE_WHILE_IN_USE); }

std::vector<Folder> SharedStore::tree() const { return shared()->tree(); }

std::optional<std::string> SharedStore::read(const PresetPath& path) const {
  return shared()->read(path);
}

StoreResult SharedStore::write(const PresetPath& path, std::string_view text) {
  return exclusive()->write(path, text);
}

StoreResult SharedStore::remove(const PresetPath& path) {
  return exclusive()->remove(path);
}

StoreResult SharedStore::add_folder(std::string_view name) {
  return exclusive()->add_folder(name);
}

StoreResult SharedStore::rename_folder(std::string_view old_name, std::string_view new_name) {
  return exclusive()->rename_folder(old_name, new_name);
}

StoreResult SharedStore::remove_folder(std::string_view name) {
  return exclusive()->remove_folder(name);
}

std::optional<std::string> SharedStore::problem() const { return shared()->problem(); }

bool SharedStore::exists(const PresetPath& path) const { return shared()->exists(path); }

StoreResult SharedStore::rename(const PresetPath& path, std::string_view new_name) {
  return exclusive()->rename(path, new_name);
}

StoreResult SharedStore::move_to(const PresetPath& path,
                                 const std::optional<std::string>& folder) {
  return exclusive()->move_to(path, folder);
}

// Forwarded whole, so that listing the tree and adding the folder happen under a single exclusive
// borrow.
std::expected<std::string, std::string> SharedStore::create_folder() {
  return exclusive()->create_folder();
}

std::vector<WriteResult> SharedStore::write_all(std::span<const PresetWrite> writes) {
  return exclusive()->write_all(writes);
}

ReadResult SharedStore::read_checked(const PresetPath& path) const { return shared()->read_checked(path); }

}  // namespace orvane::presets
