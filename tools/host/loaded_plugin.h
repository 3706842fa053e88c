#pragma once
// The start every command that runs a plug-in shares: the module loaded, a host that
// echoes the plug-in's log on stderr, the first plug-in created on it and, when asked,
// given a saved state.

#include <expected>
#include <memory>
#include <optional>
#include <string>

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

/// Loads `path`, creates its plug-in and loads the state in `state_in` when given; the
/// error is one line for the user.
std::expected<LoadedPlugin, std::string> load_plugin(const std::string& path, const std::optional<std::string>& state_in);

}  // namespace orvane::host
