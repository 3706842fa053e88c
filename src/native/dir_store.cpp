#include "native/dir_store.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "base/ascii.h"
#include "base/os_error.h"
#include "base/utf8.h"
#include "base/durable_file.h"
#include "presets/import_file.h"

namespace orvane::native {

using base::Publish;
using base::publish;
using base::remove_stale_temporaries;
namespace fs = std::filesystem;

namespace {

// Metadata of the entry itself: a final symbolic link is not followed.
std::optional<struct stat> entry_stat(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return info;
}

// Metadata of what the path finally names: symbolic links are followed.
std::optional<struct stat> target_stat(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return info;
}

constexpr int DIRECTORY_FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// A temporary file this old belongs to no running write.
constexpr std::time_t STALE_AFTER_SECONDS = 60;
// Stale temporary files removed per opening of the store: about 15 ms of the main thread.
constexpr size_t STALE_PER_OPENING = 1000;

std::unexpected<std::string> preset_taken(const presets::PresetPath& path) {
  return std::unexpected("a preset called \"" + path.to_string() + "\" already exists");
}

std::unexpected<std::string> folder_taken(const std::string& name) {
  return std::unexpected("a folder called \"" + name + "\" already exists");
}

std::string file_name(const std::string& preset_name) { return preset_name + ".preset"; }

// Renames an entry of the root without replacing anything: the check before it was only
// for the message, and another program may have put something at `to` since.
std::optional<int> rename_no_replace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return std::nullopt;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the no-replace rename: the look just made is all there is.
  if (::rename(from.c_str(), to.c_str()) != 0) return errno;
  return std::nullopt;
}

bool is_preset_file(const fs::path& path) {
  const auto info = target_stat(path);
  return info && S_ISREG(info->st_mode);
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when `dir` is `root` or lies beneath it, whole component by component.
bool beneath_or_at(const fs::path& dir, const fs::path& root) {
  auto [root_end, _] = std::ranges::mismatch(root, dir);
  return root_end == root.end();
}

std::optional<std::string> absolute_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::string(value);
}

// A preset file's name, when the entry is one: "<stem>.preset" with a stem that is
// UTF-8 and not hidden. The extension follows the last dot; a leading dot is no dot.
std::optional<std::string> preset_name(const fs::directory_entry& entry) {
  std::error_code ec;
  if (!entry.is_regular_file(ec)) return std::nullopt;
  const std::string file_name = entry.path().filename().string();
  const size_t dot = file_name.rfind('.');
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  if (std::string_view(file_name).substr(dot + 1) != "preset") return std::nullopt;
  std::string stem = file_name.substr(0, dot);
  if (stem.starts_with('.') || !base::valid_utf8(stem)) return std::nullopt;
  return stem;
}

// An unreadable directory or entry simply lists nothing.
std::vector<std::string> list_presets(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (auto name = preset_name(*it)) names.push_back(std::move(*name));
  }
  presets::sort_names(names);
  return names;
}

std::vector<std::string> list_folders(const fs::path& root) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    // A linked directory could lead anywhere, so only real directories are folders.
    if (!it->is_directory(type_ec) || it->is_symlink(type_ec)) continue;
    std::string name = it->path().filename().string();
    if (base::valid_utf8(name) && presets::valid_folder_name(name)) names.push_back(std::move(name));
  }
  presets::sort_names(names);
  return names;
}

}  // namespace

DirStore::DirStore(fs::path root) : root_(std::move(root)) {
  const base::UniqueFd top(::open(root_.c_str(), DIRECTORY_FLAGS));
  if (!top) return;
  const std::time_t before = std::time(nullptr) - STALE_AFTER_SECONDS;
  size_t budget = STALE_PER_OPENING;
  remove_stale_temporaries(top.get(), before, budget);
  for (const std::string& name : list_folders(root_)) {
    const base::UniqueFd folder(::openat(top.get(), name.c_str(), DIRECTORY_FLAGS | O_NOFOLLOW));
    if (folder) remove_stale_temporaries(folder.get(), before, budget);
  }
}

std::optional<fs::path> DirStore::default_for(std::string_view /*vendor*/,
                                              std::string_view product) {
  // A relative base would put presets wherever the host happens to run, so an empty or
  // relative value counts as unset, for HOME as for XDG_DATA_HOME.
  fs::path base;
  if (auto data_home = absolute_env("XDG_DATA_HOME")) {
    base = *data_home;
  } else if (auto home = absolute_env("HOME")) {
    base = fs::path(*home) / ".local/share";
  } else {
    return std::nullopt;
  }
  return base / product / "presets";
}

std::expected<fs::path, std::string> DirStore::root() const {
  std::error_code ec;
  fs::create_directories(root_, ec);
  if (ec) return base::os_failure(root_, ec.value());
  fs::path canonical = fs::canonical(root_, ec);
  if (ec) return base::os_failure(root_, ec.value());
  return canonical;
}

fs::path DirStore::directory(const std::optional<std::string>& folder) const {
  return folder ? root_ / *folder : root_;
}

std::expected<base::UniqueFd, std::string> DirStore::open_root() const {
  auto canonical_root = root();
  if (!canonical_root) return std::unexpected(std::move(canonical_root.error()));
  base::UniqueFd top(::open(canonical_root->c_str(), DIRECTORY_FLAGS));
  if (!top) return base::os_failure(root_, errno);
  return top;
}

std::expected<base::UniqueFd, std::string> DirStore::open_directory(
    int root, const std::optional<std::string>& folder) const {
  // A folder is one component; refusing a link here is what keeps a folder swapped for one
  // after the containment check from leading the write outside the root.
  base::UniqueFd dir(::openat(root, folder ? folder->c_str() : ".", DIRECTORY_FLAGS | O_NOFOLLOW));
  if (!dir) return base::os_failure(directory(folder), errno);
  return dir;
}

fs::path DirStore::file(const presets::PresetPath& path) const {
  return directory(path.folder) / (path.name + ".preset");
}

presets::StoreResult DirStore::ensure_within(const fs::path& dir) const {
  auto canonical_root = root();
  if (!canonical_root) return std::unexpected(std::move(canonical_root.error()));
  std::error_code ec;
  const fs::path canonical = fs::canonical(dir, ec);
  if (ec) return base::os_failure(dir, ec.value());
  if (!beneath_or_at(canonical, *canonical_root)) {
    return std::unexpected(dir.string() + " is outside the preset folder " +
                           canonical_root->string());
  }
  return {};
}

std::expected<fs::path, std::string> DirStore::existing_folder(std::string_view name) const {
  const fs::path candidate = root_ / name;
  const auto info = entry_stat(candidate);
  if (!info) return std::unexpected(fmt::format("no folder \"{}\"", name));
  if (!S_ISDIR(info->st_mode)) {
    return std::unexpected(fmt::format("\"{}\" is not a folder", name));
  }
  if (auto within = ensure_within(candidate); !within) return std::unexpected(within.error());
  // Names such as "", "." or "Bass/.." reach the root itself, which holds every preset:
  // deleting or renaming it as a folder would lose them all.
  std::error_code root_ec;
  std::error_code candidate_ec;
  const auto canonical_root = fs::canonical(root_, root_ec);
  const auto canonical = fs::canonical(candidate, candidate_ec);
  if (root_ec) return base::os_failure(root_, root_ec.value());
  if (candidate_ec) return base::os_failure(candidate, candidate_ec.value());
  if (canonical == canonical_root) {
    return std::unexpected(fmt::format("\"{}\" is the preset folder itself, not a folder in it", name));
  }
  return candidate;
}

presets::StoreResult DirStore::relocate(const presets::PresetPath& from, const presets::PresetPath& to) {
  // Step 1: nothing to do.
  if (to == from) return {};
  // Step 2: the source must be a preset.
  const fs::path source = file(from);
  const auto source_info = target_stat(source);
  if (!source_info || !S_ISREG(source_info->st_mode)) {
    return std::unexpected("no preset \"" + from.to_string() + "\"");
  }
  // Step 3: never replace another preset. A case-only rename may find its own source
  // under the new name on a file system that ignores case; only then may it go on.
  const fs::path target = file(to);
  const bool case_only = from.folder == to.folder && base::ascii_iequal(from.name, to.name);
  bool own_spelling = false;
  if (const auto target_info = target_stat(target)) {
    if (!case_only || !same_file(*source_info, *target_info)) {
      return preset_taken(to);
    }
    own_spelling = true;
  }
  // Step 4: a move goes only into a folder that is there.
  if (to.folder) {
    if (auto folder = existing_folder(*to.folder); !folder) {
      return std::unexpected(std::move(folder.error()));
    }
  }
  if (auto within = ensure_within(directory(from.folder)); !within) return within;
  if (auto within = ensure_within(directory(to.folder)); !within) return within;
  // Step 5: from the root's descriptor, and never over a preset that another program put
  // at the new name after step 3 looked.
  const auto top = open_root();
  if (!top) return std::unexpected(top.error());
  const auto from_dir = open_directory(top->get(), from.folder);
  if (!from_dir) return std::unexpected(from_dir.error());
  const auto to_dir = open_directory(top->get(), to.folder);
  if (!to_dir) return std::unexpected(to_dir.error());
  const Publish mode = own_spelling ? Publish::Replace : Publish::NoReplace;
  if (const auto error =
          publish(from_dir->get(), file_name(from.name), to_dir->get(), file_name(to.name), mode)) {
    if (*error == EEXIST) return preset_taken(to);
    return base::os_failure(source, *error);
  }
  return {};
}

std::vector<presets::Folder> DirStore::tree() const {
  std::vector<presets::Folder> folders;
  folders.push_back(presets::Folder{std::nullopt, list_presets(root_)});
  for (std::string& name : list_folders(root_)) {
    std::vector<std::string> presets = list_presets(root_ / name);
    folders.push_back(presets::Folder{std::move(name), std::move(presets)});
  }
  return folders;
}

std::optional<std::string> DirStore::read(const presets::PresetPath& path) const {
  auto text = read_checked(path);
  if (!text) return std::nullopt;
  return std::move(*text);
}

presets::ReadResult DirStore::read_checked(const presets::PresetPath& path) const {
  const auto valid = presets::valid_path(path);
  if (!valid) return std::unexpected(std::nullopt);
  // Reading creates nothing: without a root there is no preset.
  const base::UniqueFd top(::open(root_.c_str(), DIRECTORY_FLAGS));
  if (!top) return std::unexpected(std::nullopt);
  // What the tree does not list is not read either: a linked folder could lead anywhere.
  const auto folder = open_directory(top.get(), valid->folder);
  if (!folder) return std::unexpected(std::nullopt);
  const int dir = folder->get();
  const std::string name = file_name(valid->name);
  struct stat info {};
  if (::fstatat(dir, name.c_str(), &info, 0) != 0) return std::unexpected(std::nullopt);
  // The same limits as a dropped file: only a regular file, opened so that one swapped for
  // a pipe meanwhile cannot block, and never more than a real preset could need.
  auto text = presets::read_text_at(dir, name.c_str());
  if (!text) return std::unexpected(std::move(text.error()));
  return std::move(*text);
}

std::expected<base::UniqueFd, std::string> DirStore::prepare_directory(
    const std::optional<std::string>& folder) {
  auto top = open_root();
  if (!top) return std::unexpected(std::move(top.error()));
  // A missing folder is made; anything already there is left to the containment check.
  const fs::path dir = directory(folder);
  if (folder && !entry_stat(dir)) {
    if (auto added = add_folder(*folder); !added) return std::unexpected(std::move(added.error()));
  }
  if (auto within = ensure_within(dir); !within) return std::unexpected(std::move(within.error()));
  return open_directory(top->get(), folder);
}

presets::StoreResult DirStore::write(const presets::PresetPath& path, std::string_view text) {
  // A batch of one: the same temporary file, sync and rename as every preset of an import.
  const presets::PresetWrite one{.path = path, .text = text, .replace = true};
  auto written = write_all(std::span(&one, 1)).front();
  if (!written) return std::unexpected(std::move(written.error()));
  return {};
}

presets::StoreResult DirStore::remove(const presets::PresetPath& path) {
  const auto valid = presets::valid_path(path);
  if (!valid) return std::unexpected(valid.error());
  const fs::path target = file(*valid);
  if (!is_preset_file(target)) {
    return std::unexpected("no preset \"" + valid->to_string() + "\"");
  }
  if (auto within = ensure_within(directory(valid->folder)); !within) return within;
  const auto top = open_root();
  if (!top) return std::unexpected(top.error());
  const auto dir = open_directory(top->get(), valid->folder);
  if (!dir) return std::unexpected(dir.error());
  if (::unlinkat(dir->get(), file_name(valid->name).c_str(), 0) != 0) return base::os_failure(target, errno);
  return {};
}

presets::StoreResult DirStore::add_folder(std::string_view name) {
  const auto valid = presets::valid_folder_name(name);
  if (!valid) return std::unexpected(valid.error());
  if (auto canonical_root = root(); !canonical_root) {
    return std::unexpected(std::move(canonical_root.error()));
  }
  const fs::path candidate = root_ / *valid;
  if (entry_stat(candidate)) return folder_taken(*valid);
  // Another program may make it between the look and here.
  if (::mkdir(candidate.c_str(), 0777) != 0) return errno == EEXIST ? folder_taken(*valid) : base::os_failure(candidate, errno);
  return {};
}

presets::StoreResult DirStore::rename_folder(std::string_view old_name, std::string_view new_name) {
  // From here on the trimmed new name.
  const auto valid = presets::valid_folder_name(new_name);
  if (!valid) return std::unexpected(valid.error());
  // The old name is taken as found on disk, untrimmed.
  const auto from = existing_folder(old_name);
  if (!from) return std::unexpected(from.error());
  if (old_name == *valid) return {};
  // A case-only rename may meet its own directory on a file system that
  // ignores case; any other directory there, even an empty one, is not replaced.
  const fs::path to = root_ / *valid;
  if (const auto target_info = entry_stat(to)) {
    const auto source_info = entry_stat(*from);
    const bool own = base::ascii_iequal(old_name, *valid) && source_info &&
                     same_file(*source_info, *target_info);
    if (!own) return folder_taken(*valid);
    if (::rename(from->c_str(), to.c_str()) != 0) return base::os_failure(*from, errno);
    return {};
  }
  if (const auto error = rename_no_replace(*from, to)) {
    if (*error == EEXIST || *error == ENOTEMPTY) return folder_taken(*valid);
    return base::os_failure(*from, *error);
  }
  return {};
}

presets::StoreResult DirStore::remove_folder(std::string_view name) {
  const auto dir = existing_folder(name);
  if (!dir) return std::unexpected(dir.error());
  std::error_code ec;
  fs::remove_all(*dir, ec);
  if (ec) return base::os_failure(*dir, ec.value());
  return {};
}

presets::StoreResult DirStore::rename(const presets::PresetPath& path, std::string_view new_name) {
  const auto source = presets::valid_path(path);
  if (!source) return std::unexpected(source.error());
  const auto target = presets::valid_path(presets::PresetPath(source->folder, std::string(new_name)));
  if (!target) return std::unexpected(target.error());
  return relocate(*source, *target);
}

presets::StoreResult DirStore::move_to(const presets::PresetPath& path, const std::optional<std::string>& folder) {
  const auto source = presets::valid_path(path);
  if (!source) return std::unexpected(source.error());
  const auto target = presets::valid_path(presets::PresetPath(folder, source->name));
  if (!target) return std::unexpected(target.error());
  return relocate(*source, *target);
}

}  // namespace orvane::native
