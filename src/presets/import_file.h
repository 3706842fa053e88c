#pragma once
// Reading a preset or library file that the user named from outside the store, by a drop
// or a file dialog, or a preset file of the store. Such a name can lead anywhere: only a regular file is read, never a
// pipe or a device (which could block the editor or never end), and never more than a size
// far above any real preset or library, so the editor's thread stays responsive.

#include <cstddef>
#include <expected>
#include <string>

namespace orvane::presets {

/// The largest file an import reads; a library of many thousand presets is a few MiB.
inline constexpr size_t IMPORT_FILE_LIMIT = size_t{16} << 20;

/// The whole UTF-8 text of the regular file at `path` (links followed), or why it can't be had.
std::expected<std::string, std::string> read_import_file(const std::string& path);

/// `read_import_file` of the file `name` in the open directory `dir`, under the same limits.
std::expected<std::string, std::string> read_text_at(int dir, const char* name);

}  // namespace orvane::presets
