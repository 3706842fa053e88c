#pragma once
// The start every command that runs a plug-in shares: the module loaded, a host that
// echoes the plug-in's log on stderr, the first plug-in created on it and, when asked,
// given a saved state.

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/host.h"
#include "host/instance.h"
#include "host/plugin_file.h"

namespace orvane::host {

/// A plug-in ready to be used; the members go in the reverse order, instance first.
struct LoadedPlugin {
  PluginFile file;
  /// Held by pointer: the instance keeps the host's address.
  std::unique_ptr<Host> host;
  PluginInstance instance;
};

/// The prefix of a --preset value that names a preset inside the plug-in by its key.
inline constexpr std::string_view FACTORY_PRESET_PREFIX = "factory:";

/// Loads `path`, creates its plug-in, loads the state in `state_in` when given, then the
/// preset `preset` names (a file, or "factory:KEY") through the plug-in's preset-load
/// extension; the error is one line for the user.
std::expected<LoadedPlugin, std::string> load_plugin(const std::string& path, const std::optional<std::string>& state_in,
                                                     const std::optional<std::string>& preset = std::nullopt);

}  // namespace orvane::host
