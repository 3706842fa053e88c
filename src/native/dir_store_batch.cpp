// The preset directory's batch write. A single write waits for the disk once for its own
// file; a library import of thousands of presets would wait thousands of times. Here every
// text goes to its temporary file first, one sync per file system puts them all on the
// disk, and only then are they renamed into place: a crash at any point leaves each preset
// either whole or not there, as single writes do, and replaces nothing.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>

#include "base/os_error.h"
#include "native/dir_store.h"
#include "native/durable_file.h"

namespace orvane::native {
namespace fs = std::filesystem;

namespace {

// A preset of the batch whose temporary file is written and waits for its rename.
struct Staged {
  // Its position in the batch, where its result goes.
  size_t index;
  fs::path temporary;
  fs::path target;
};

std::unexpected<std::string> failure(const fs::path& path, int code) {
  return std::unexpected(path.string() + ": " + base::os_error(code));
}

// Steps 3 to 5 for the staged presets: one sync, the renames, the directories' entries.
void commit(std::span<const Staged> staged, std::vector<presets::StoreResult>& results) {
  // Step 3: each file system that holds a target directory is synced once; a folder may be
  // another file system mounted under the root. Per directory, the error of its sync.
  std::map<fs::path, std::optional<int>> directories;
  std::map<dev_t, std::optional<int>> file_systems;
  for (const Staged& one : staged) {
    const fs::path dir = one.target.parent_path();
    if (directories.contains(dir)) continue;
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0) {
      directories[dir] = errno;
      continue;
    }
    auto [system, added] = file_systems.try_emplace(info.st_dev);
    if (added) system->second = sync_file_system(dir);
    directories[dir] = system->second;
  }
  // Step 4: only a text known to be on the disk becomes a preset; the others are removed.
  std::set<fs::path> renamed_into;
  for (const Staged& one : staged) {
    const fs::path dir = one.target.parent_path();
    if (const auto error = directories.at(dir)) {
      ::unlink(one.temporary.c_str());
      results[one.index] = failure(one.temporary, *error);
      continue;
    }
    // As in a single write, a temporary file that cannot be moved into place stays.
    if (::rename(one.temporary.c_str(), one.target.c_str()) != 0) {
      results[one.index] = failure(one.target, errno);
      continue;
    }
    renamed_into.insert(dir);
  }
  // Step 5: the new entries on the disk too; a preset whose entry may be lost is not
  // reported as written.
  for (const fs::path& dir : renamed_into) {
    const auto error = sync_directory(dir);
    if (!error) continue;
    for (const Staged& one : staged) {
      if (one.target.parent_path() == dir && results[one.index]) results[one.index] = failure(dir, *error);
    }
  }
}

}  // namespace

std::vector<presets::StoreResult> DirStore::write_all(std::span<const presets::PresetWrite> writes) {
  std::vector<presets::StoreResult> results(writes.size());
  std::vector<Staged> staged;
  // The staged targets, lower-cased: a later write to the same preset (or to another
  // spelling of it, on a file system that ignores case) must find the earlier one in place,
  // so the batch so far is committed first.
  std::unordered_set<std::string> targets;
  // The directory checks of a single write, made once per folder of the batch.
  std::map<std::optional<std::string>, presets::StoreResult> prepared;
  for (size_t i = 0; i < writes.size(); ++i) {
    // Step 1: the checks of a single write, which may create the folder.
    const auto valid = presets::valid_path(writes[i].path);
    if (!valid) {
      results[i] = std::unexpected(valid.error());
      continue;
    }
    auto [folder, first] = prepared.try_emplace(valid->folder);
    if (first) folder->second = prepare_directory(valid->folder);
    if (!folder->second) {
      results[i] = folder->second;
      continue;
    }
    const fs::path target = file(*valid);
    if (std::string key = presets::lower_case(target.string()); !targets.insert(key).second) {
      commit(staged, results);
      staged.clear();
      targets = {std::move(key)};
    }
    // Step 2: the whole text to the hidden file beside the target, not yet synced.
    const fs::path temporary = temporary_file(*valid);
    if (auto error = write_new_file(temporary, writes[i].text, Sync::later)) {
      results[i] = failure(temporary, *error);
      continue;
    }
    staged.push_back(Staged{.index = i, .temporary = temporary, .target = target});
  }
  commit(staged, results);
  return results;
}

}  // namespace orvane::native
