#pragma once
// Files that survive a crash whole or not at all: text goes to a new file that only a later
// rename makes visible, and nothing is renamed before its data is on the disk. The data of
// one file can reach the disk on its own (fsync), or that of many at once with one sync of
// their file system, which costs about what a single fsync does.

#include <filesystem>
#include <optional>
#include <string_view>

namespace orvane::native {

/// When a new file's data must be on the disk.
enum class Sync {
  /// Before `write_new_file` returns.
  now,
  /// Later, by `sync_file_system` for many files at once.
  later,
};

/// Writes all of `text` to a fresh file at `path`; the error number on failure, when the
/// half-written file is removed. A link planted at `path` is refused rather than followed.
std::optional<int> write_new_file(const std::filesystem::path& path, std::string_view text, Sync sync);

/// Puts on the disk everything written to the file system that holds `path`; the error
/// number on failure, including a write-back that failed since the files were written.
std::optional<int> sync_file_system(const std::filesystem::path& path);

/// Puts the directory's entries on the disk, so renames into it survive a crash; the error
/// number on failure.
std::optional<int> sync_directory(const std::filesystem::path& dir);

}  // namespace orvane::native
