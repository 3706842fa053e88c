/*
 * Opens the module, creates its plug-in on a new host and loads the saved state if one is given;
 * the first step to fail ends the load with its error.
 */
#include "host/loaded_plugin.h"

#include "host/state_file.h"

namespace orvane::host {

std::expected<LoadedPlugin, std::string> load_plugin(const std::string& path, const std::optional<std::string>& state_in) {
  auto file = PluginFile::open(path);
  if (!file) return std::unexpected(file.error());
  auto host = std::make_unique<Host>();
  // Set before the plug-in is created, so that what it logs during creation is echoed too.
  host->set_echo_log(true);
  auto instance = PluginInstance::create(*file, *host);
  if (!instance) return std::unexpected(instance.error());
  if (state_in) {
    if (auto loaded = load_state_file(*instance, *state_in); !loaded) return std::unexpected(loaded.error());
  }
  return LoadedPlugin{std::move(*file), std::move(host), std::move(*instance)};
}

}  // namespace orvane::host
