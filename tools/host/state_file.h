#pragma once
// A plug-in's saved state carried in a file, through its "clap.state" extension.

#include <expected>
#include <string>

#include "host/instance.h"

namespace orvane::host {

/// Loads the state blob in `path` into the instance.
std::expected<void, std::string> load_state_file(const PluginInstance& instance, const std::string& path);
/// Saves the instance's state into `path`; the file appears only complete.
std::expected<void, std::string> save_state_file(const PluginInstance& instance, const std::string& path);

}  // namespace orvane::host
