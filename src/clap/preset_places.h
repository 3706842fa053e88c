#pragma once
// Where a host finds the product's presets: the user preset directory on disk and the
// factory list inside the plug-in, each factory preset under one load key. Discovery, the
// load extension and the report of what is loaded all name presets through here, so a key
// the indexer was given always loads.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/plugin_definition.h"
#include "model/preset.h"

namespace orvane::clap {

/// The extension of preset files in the user directory, without its dot.
inline constexpr std::string_view PRESET_EXTENSION = "preset";

/// The product's user preset directory, or nothing when no data home can be found.
std::optional<std::filesystem::path> user_preset_dir(const shell::OrvanePlugin& product);

/// The load key of a factory preset: its category and name, joined by a slash.
std::string factory_key(const model::FactoryPreset& preset);

/// The factory preset with load key `key`, or null.
const model::FactoryPreset* find_factory(std::span<const model::FactoryPreset> factory, std::string_view key);

/// The folder of a preset file in the user directory: nothing at its root, the folder's name
/// one level down; not a user preset when the file lies elsewhere.
std::optional<std::optional<std::string>> user_folder_of(const std::filesystem::path& dir,
                                                         const std::filesystem::path& file);

}  // namespace orvane::clap
