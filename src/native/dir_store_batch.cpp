// The preset directory's batch write. A single write waits for the disk once for its own
// file; a library import of thousands of presets would wait thousands of times. Here the
// texts go to their temporary files first, the data of all of them is put on the disk
// together, and only then are they renamed into place: a crash at any point leaves each
// preset either whole or not there, as single writes do. Only the files written here are
// synced, so another program's unwritten data on the same disk is never waited for.

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <unordered_set>

#include "base/os_error.h"
#include "native/dir_store.h"
#include "base/durable_file.h"

namespace orvane::native {

using base::TemporaryFile;
using base::write_temporary;
using base::Publish;
using base::publish;
using base::sync_files;
using base::sync_directory;
namespace fs = std::filesystem;

namespace {

// Temporary files held open at once before they are synced and renamed: well within the
// descriptors a host leaves a plug-in, and large enough that a round costs one disk wait.
constexpr size_t OPEN_PER_ROUND = 128;
// Folders held open at once; a library of thousands of folders goes through them in turn.
constexpr size_t OPEN_FOLDERS = 64;

// A preset of the batch whose temporary file is written and waits for its rename.
struct Staged {
  // Its position in the batch, where its result goes.
  size_t index;
  // The open folder it goes into (owned by the batch) and that folder's path for messages.
  int dir;
  fs::path dir_path;
  TemporaryFile temporary;
  std::string target;
  Publish mode;
};

// The presets renamed into one open folder whose entries are not yet known to be on disk.
struct Renamed {
  fs::path dir_path;
  std::vector<size_t> indices;
};

// The staged presets made real: their data on the disk, then the renames. Leaves `staged`
// empty and adds each renamed preset to its folder in `renamed`.
void commit(std::vector<Staged>& staged, std::vector<presets::WriteResult>& results,
            std::map<int, Renamed>& renamed) {
  // Step 1: every staged file's data at once.
  std::vector<int> files;
  files.reserve(staged.size());
  for (const Staged& one : staged) files.push_back(one.temporary.file.get());
  std::vector<std::optional<int>> errors(staged.size());
  sync_files(files, errors);
  // Step 2: only a text known to be on the disk becomes a preset; the others are removed.
  for (size_t i = 0; i < staged.size(); ++i) {
    Staged& one = staged[i];
    if (const int closed = one.temporary.file.close(); closed != 0 && !errors[i]) errors[i] = closed;
    if (errors[i]) {
      ::unlinkat(one.dir, one.temporary.name.c_str(), 0);
      results[one.index] = base::os_failure(one.dir_path / one.temporary.name, *errors[i]);
      continue;
    }
    if (const auto error = publish(one.dir, one.temporary.name, one.dir, one.target, one.mode)) {
      if (*error == EEXIST && one.mode == Publish::NoReplace) {
        ::unlinkat(one.dir, one.temporary.name.c_str(), 0);
        results[one.index] = presets::Written::NameTaken;
        continue;
      }
      // As in a single write, a temporary file that cannot be moved into place stays.
      results[one.index] = base::os_failure(one.dir_path / one.target, *error);
      continue;
    }
    results[one.index] = presets::Written::Stored;
    auto& folder = renamed.try_emplace(one.dir, Renamed{one.dir_path, {}}).first->second;
    folder.indices.push_back(one.index);
  }
  staged.clear();
}

// The new entries on the disk, once per folder however many rounds renamed into it, before
// the folders close; a preset whose entry may be lost is not reported as written.
void sync_folders(std::map<int, Renamed>& renamed, std::vector<presets::WriteResult>& results) {
  for (const auto& [dir, folder] : renamed) {
    const auto error = sync_directory(dir);
    if (!error) continue;
    for (const size_t i : folder.indices) {
      if (results[i]) results[i] = base::os_failure(folder.dir_path, *error);
    }
  }
  renamed.clear();
}

}  // namespace

std::vector<presets::WriteResult> DirStore::write_all(std::span<const presets::PresetWrite> writes) {
  std::vector<presets::WriteResult> results(writes.size());
  std::vector<Staged> staged;
  // The staged targets, lower-cased: a later write to the same preset (or to another
  // spelling of it, on a file system that ignores case) must find the earlier one in place,
  // so the batch so far is committed first.
  std::unordered_set<std::string> targets;
  // The directory checks of a single write, made once per folder of the batch; the folder
  // stays open for the whole batch so that every file goes where the check looked.
  std::map<std::optional<std::string>, std::expected<base::UniqueFd, std::string>> prepared;
  // Per open folder, the presets renamed into it whose entries still wait for its sync.
  std::map<int, Renamed> renamed;
  for (size_t i = 0; i < writes.size(); ++i) {
    // Step 1: the checks of a single write, which may create the folder.
    const auto valid = presets::valid_path(writes[i].path);
    if (!valid) {
      results[i] = std::unexpected(valid.error());
      continue;
    }
    if (!prepared.contains(valid->folder) && prepared.size() == OPEN_FOLDERS) {
      // The staged files name their folders' descriptors: they go before the folders close.
      commit(staged, results, renamed);
      sync_folders(renamed, results);
      prepared.clear();
    }
    auto [folder, first] = prepared.try_emplace(valid->folder);
    if (first) folder->second = prepare_directory(valid->folder);
    if (!folder->second) {
      results[i] = std::unexpected(folder->second.error());
      continue;
    }
    if (std::string key = presets::lower_case(file(*valid).string()); !targets.insert(key).second) {
      commit(staged, results, renamed);
      targets = {std::move(key)};
    }
    // Step 2: the whole text to a hidden file of its own beside the target, synced later.
    const int dir = folder->second->get();
    const fs::path dir_path = directory(valid->folder);
    const std::string target = file(*valid).filename().string();
    auto temporary = write_temporary(dir, target, writes[i].text);
    if (!temporary) {
      results[i] = base::os_failure(dir_path / temporary.error().name, temporary.error().code);
      continue;
    }
    staged.push_back(Staged{.index = i,
                            .dir = dir,
                            .dir_path = dir_path,
                            .temporary = std::move(*temporary),
                            .target = target,
                            .mode = writes[i].replace ? Publish::Replace : Publish::NoReplace});
    if (staged.size() == OPEN_PER_ROUND) commit(staged, results, renamed);
  }
  commit(staged, results, renamed);
  sync_folders(renamed, results);
  return results;
}

}  // namespace orvane::native
