#pragma once
// The rules every preset or folder name passes before a store uses it, and the order in
// which names are shown. A name that passes can be used as one file-system component:
// it holds no separator, no control character and cannot be "." or "..".

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "presets/preset_path.h"

namespace orvane::presets {

/// The root folder's display name; no named folder may take it.
inline constexpr std::string_view ROOT_FOLDER_NAME = "Uncategorised";

/// The trimmed preset name, or why it can't be one.
std::expected<std::string, std::string> valid_name(std::string_view name);
/// The trimmed folder name, or why it can't be one.
std::expected<std::string, std::string> valid_folder_name(std::string_view name);
/// The path with trimmed folder and name, or the first message of either.
std::expected<PresetPath, std::string> valid_path(const PresetPath& path);
/// Sorts in place: by full Unicode lower-case form, then by the names' own bytes.
void sort_names(std::vector<std::string>& names);
/// True for file names ending in ".preset" or ".presetbank", whatever their case.
bool is_import_file(std::string_view file_name);
/// The full Unicode lower-case mapping of every character; invalid bytes are kept.
std::string lower_case(std::string_view text);

}  // namespace orvane::presets
