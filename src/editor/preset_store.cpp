#include "editor/preset_store.h"

#include <set>
#include <utility>

#include "core/fatal.h"

namespace orvane {

std::optional<std::string> PresetStore::problem() const { return std::nullopt; }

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
  // Steps 2 and 3: n named folders leave one of "New Folder", 2, ..., n + 1 free.
  std::string name(BASE);
  for (size_t number = 2; taken.contains(lower_case(name)) && number <= named + 1; ++number) {
    name = std::string(BASE) + " " + std::to_string(number);
  }
  // Step 4.
  auto added = add_folder(name);
  if (!added) return std::unexpected(std::move(added.error()));
  return name;
}

// The reference count lives in the shared_ptr; the borrow state sits beside the store.
struct SharedStore::Cell {
  std::unique_ptr<PresetStore> store;
  long readers = 0;
  bool writing = false;
};

// A read-only borrow for the duration of one forwarded call.
class SharedStore::Shared {
 public:
  explicit Shared(Cell& cell) : cell_(cell) {
    if (cell_.writing) {
      fatal("SharedStore: read while the store is being changed; don't call the shared store "
            "from inside a store operation");
    }
    ++cell_.readers;
  }
  ~Shared() { --cell_.readers; }
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;
  const PresetStore& operator*() const { return *cell_.store; }

 private:
  Cell& cell_;
};

// An exclusive borrow for the duration of one forwarded call.
class SharedStore::Exclusive {
 public:
  explicit Exclusive(Cell& cell) : cell_(cell) {
    if (cell_.writing || cell_.readers > 0) {
      fatal("SharedStore: store changed while already in use; don't call the shared store "
            "from inside a store operation");
    }
    cell_.writing = true;
  }
  ~Exclusive() { cell_.writing = false; }
  Exclusive(const Exclusive&) = delete;
  Exclusive& operator=(const Exclusive&) = delete;
  PresetStore& operator*() const { return *cell_.store; }

 private:
  Cell& cell_;
};

SharedStore::SharedStore(std::unique_ptr<PresetStore> store)
    : cell_(std::make_shared<Cell>()) {
  if (!store) fatal("SharedStore: given no store; create the store before sharing it");
  cell_->store = std::move(store);
}

std::vector<Folder> SharedStore::tree() const { return (*Shared(*cell_)).tree(); }

std::optional<std::string> SharedStore::read(const PresetPath& path) const {
  return (*Shared(*cell_)).read(path);
}

StoreResult SharedStore::write(const PresetPath& path, std::string_view text) {
  return (*Exclusive(*cell_)).write(path, text);
}

StoreResult SharedStore::remove(const PresetPath& path) {
  return (*Exclusive(*cell_)).remove(path);
}

StoreResult SharedStore::add_folder(std::string_view name) {
  return (*Exclusive(*cell_)).add_folder(name);
}

StoreResult SharedStore::rename_folder(std::string_view old_name, std::string_view new_name) {
  return (*Exclusive(*cell_)).rename_folder(old_name, new_name);
}

StoreResult SharedStore::remove_folder(std::string_view name) {
  return (*Exclusive(*cell_)).remove_folder(name);
}

std::optional<std::string> SharedStore::problem() const { return (*Shared(*cell_)).problem(); }

bool SharedStore::exists(const PresetPath& path) const { return (*Shared(*cell_)).exists(path); }

StoreResult SharedStore::rename(const PresetPath& path, std::string_view new_name) {
  return (*Exclusive(*cell_)).rename(path, new_name);
}

StoreResult SharedStore::move_to(const PresetPath& path,
                                 const std::optional<std::string>& folder) {
  return (*Exclusive(*cell_)).move_to(path, folder);
}

std::expected<std::string, std::string> SharedStore::create_folder() {
  return (*Exclusive(*cell_)).create_folder();
}

}  // namespace orvane
