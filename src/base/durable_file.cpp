#include "base/durable_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace orvane::base {
namespace {

constexpr std::string_view TEMPORARY_END = ".tmp";
constexpr std::string_view RANDOM_LETTERS = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t RANDOM_LENGTH = 8;
// Each try draws a fresh name from 36^8; failing this often means something else is wrong.
constexpr int NAME_TRIES = 16;

std::string random_part() {
  std::string part(RANDOM_LENGTH, ' ');
  for (char& c : part) c = RANDOM_LETTERS[::arc4random_uniform(RANDOM_LETTERS.size())];
  return part;
}

}  // namespace

std::optional<int> write_whole(int file, std::string_view text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(file, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<size_t>(n);
  }
  return std::nullopt;
}

std::expected<TemporaryFile, FileError> write_temporary(int dir, std::string_view target, std::string_view text) {
  auto temporary = create_temporary(dir, target);
  if (!temporary) return temporary;
  if (const auto error = write_whole(temporary->file.get(), text)) {
    ::unlinkat(dir, temporary->name.c_str(), 0);
    return std::unexpected(FileError{std::move(temporary->name), *error});
  }
  return temporary;
}

std::expected<TemporaryFile, FileError> create_temporary(int dir, std::string_view target) {
  TemporaryFile temporary;
  for (int tries = 0; !temporary.file; ++tries) {
    temporary.name = "." + std::string(target) + "." + random_part() + std::string(TEMPORARY_END);
    temporary.file = base::UniqueFd(
        ::openat(dir, temporary.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!temporary.file && (errno != EEXIST || tries + 1 == NAME_TRIES)) {
      return std::unexpected(FileError{std::move(temporary.name), errno});
    }
  }
  return temporary;
}

bool is_temporary_name(std::string_view name) {
  constexpr std::string_view PRESET_END = ".preset";
  if (!name.starts_with('.') || !name.ends_with(TEMPORARY_END)) return false;
  name.remove_suffix(TEMPORARY_END.size());
  if (name.ends_with(PRESET_END)) return name.size() > PRESET_END.size() + 1;
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name.size() - dot - 1 != RANDOM_LENGTH) return false;
  if (name.substr(dot + 1).find_first_not_of(RANDOM_LETTERS) != std::string_view::npos) return false;
  name = name.substr(0, dot);
  return name.ends_with(PRESET_END) && name.size() > PRESET_END.size() + 1;
}

std::optional<int> publish(int from_dir, const std::string& from, int to_dir, const std::string& to,
                           Publish mode) {
  if (mode == Publish::Replace) {
    if (::renameat(from_dir, from.c_str(), to_dir, to.c_str()) != 0) return errno;
    return std::nullopt;
  }
  if (::renameat2(from_dir, from.c_str(), to_dir, to.c_str(), RENAME_NOREPLACE) == 0) return std::nullopt;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the no-replace rename still refuses a hard link onto a taken
  // name, and the link then makes the old name redundant.
  if (::linkat(from_dir, from.c_str(), to_dir, to.c_str(), 0) != 0) return errno;
  ::unlinkat(from_dir, from.c_str(), 0);
  return std::nullopt;
}

void sync_files(std::span<const int> files, std::span<std::optional<int>> errors) {
  // Step 1: start the write-back of every file without waiting, so the disk gets them all
  // at once and the waits below mostly find their data written already.
  for (const int file : files) ::sync_file_range(file, 0, 0, SYNC_FILE_RANGE_WRITE);
  // Step 2: each file's data and size on the disk. The first wait commits the journal
  // entries of the whole batch, which the later ones then find done.
  for (size_t i = 0; i < files.size(); ++i) {
    if (::fdatasync(files[i]) != 0) errors[i] = errno;
  }
}

std::optional<int> sync_directory(int dir) {
  if (::fsync(dir) != 0) return errno;
  return std::nullopt;
}

void remove_stale_temporaries(int dir, std::time_t before, size_t& budget) {
  if (budget == 0) return;
  // The listing gets its own descriptor: reading a directory moves the descriptor's position.
  const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* entries = ::fdopendir(listed);
  if (entries == nullptr) {
    ::close(listed);
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    if (!is_temporary_name(entry->d_name)) continue;
    struct stat info {};
    if (::fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_mtime >= before) continue;
    ::unlinkat(dir, entry->d_name, 0);
    if (--budget == 0) break;
  }
  ::closedir(entries);
}

}  // namespace orvane::base
