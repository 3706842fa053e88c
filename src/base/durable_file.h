#pragma once
// Files that survive a crash whole or not at all, written beside other programs that may
// write the same directory at the same moment. Text goes to a hidden file of a name no one
// else uses (created exclusively, with a random part), reaches the disk, and only then does
// one rename make it visible, either replacing what is there or refusing to when the name
// was taken meanwhile. Everything works relative to an open directory, so a folder swapped
// for a link between a check and the write cannot redirect it.

#include <cstddef>
#include <ctime>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/unique_fd.h"

namespace orvane::base {

/// A hidden file just written beside its target, still open so its data can be synced.
struct TemporaryFile {
  base::UniqueFd file;
  /// Its name in the directory it was written in.
  std::string name;
};

/// Why a file could not be written: the name in its directory and the error number.
struct FileError {
  std::string name;
  int code;
};

/// A new, empty hidden file in `dir` named after `target` with a random part. It is created
/// exclusively, so neither a link planted there nor another program's file is touched.
std::expected<TemporaryFile, FileError> create_temporary(int dir, std::string_view target);

/// `create_temporary` filled with all of `text`; on failure nothing is left behind.
std::expected<TemporaryFile, FileError> write_temporary(int dir, std::string_view target, std::string_view text);

/// Writes all of `text` at the file's position; the error number on failure.
std::optional<int> write_whole(int file, std::string_view text);

/// True for the names `write_temporary` gives, and for the single shared name of earlier
/// versions (".<name>.preset.tmp"), so that both are cleaned up.
bool is_temporary_name(std::string_view name);

/// Whether publishing may replace a file already at the target name.
enum class Publish {
  /// The caller decided to replace what is there.
  Replace,
  /// The name was chosen as free; if it is taken now, the other file stays.
  NoReplace,
};

/// Renames `from` in the directory `from_dir` to `to` in `to_dir`; the error number on
/// failure, EEXIST when `NoReplace` found the name taken.
std::optional<int> publish(int from_dir, const std::string& from, int to_dir, const std::string& to,
                           Publish mode);

/// Puts the data of all `files` on the disk: writing starts for all of them before any is
/// waited for, so a batch costs about one wait, and nothing else on the file system (another
/// program's large unwritten data) is waited for. Per file, its error number or nothing.
void sync_files(std::span<const int> files, std::span<std::optional<int>> errors);

/// Puts the directory's entries on the disk, so renames into it survive a crash.
std::optional<int> sync_directory(int dir);

/// Removes the temporary files in `dir` last changed before `before`: a write that was
/// killed leaves its file, and nothing else would ever remove it. Younger ones may still be
/// some running write's; other files are never looked at. Removes at most `budget` files and
/// counts them off it, so that the thousands a killed import leaves go over a few openings
/// instead of holding up one. Quietly does what it can.
void remove_stale_temporaries(int dir, std::time_t before, size_t& budget);

}  // namespace orvane::base
