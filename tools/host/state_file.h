#pragma once
// A plug-in's saved state carried in a file, through its "clap.state" extension.

#include <cstdint>
#include <expected>
#include <string>

#include "host/instance.h"
#include "host/pending_file.h"

namespace orvane::host {

/// The largest state file loaded: plug-in states are a few KiB, so anything near this is
/// not one, and reading it whole would only cost memory and time.
inline constexpr uint64_t MAX_STATE_BYTES = 16u << 20;

/// Loads the state blob in `path` (a regular file of at most MAX_STATE_BYTES) into the instance.
std::expected<void, std::string> load_state_file(const PluginInstance& instance, const std::string& path);
/// Saves the instance's state into a pending file for `path`; it takes that name on commit.
std::expected<PendingFile, std::string> save_state_file(const PluginInstance& instance, const std::string& path);

}  // namespace orvane::host
