#include "host/loaded_plugin.h"

#include <fmt/format.h>

#include "clap/abi/ext/params.h"
#include "clap/abi/ext/preset_load.h"
#include "clap/abi/preset_discovery.h"
#include "host/events.h"
#include "host/state_file.h"

namespace orvane::host {

namespace {

std::expected<void, std::string> load_preset(const PluginInstance& instance, Host& host, const std::string& preset) {
  namespace abi = clap::abi;
  const auto* load = instance.extension<abi::clap_plugin_preset_load>(abi::CLAP_EXT_PRESET_LOAD);
  if (load == nullptr) return std::unexpected("the plug-in cannot load presets");
  const int flushes = host.flush_requests;
  const bool factory = preset.starts_with(FACTORY_PRESET_PREFIX);
  const std::string key = factory ? preset.substr(FACTORY_PRESET_PREFIX.size()) : std::string();
  const bool done = factory ? load->from_location(instance.plugin(), abi::CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr,
                                                  key.c_str())
                            : load->from_location(instance.plugin(), abi::CLAP_PRESET_DISCOVERY_LOCATION_FILE,
                                                  preset.c_str(), nullptr);
  if (done) {
    // The plug-in asks for a flush so the preset's values are in place before activation.
    const auto* params = instance.extension<abi::clap_plugin_params>(abi::CLAP_EXT_PARAMS);
    if (host.flush_requests != flushes && params != nullptr) {
      EventList none, ignored;
      params->flush(instance.plugin(), none.input(), ignored.output());
    }
    return {};
  }
  const bool told = !host.preset_reports.empty() && host.preset_reports.back().failed;
  return std::unexpected(fmt::format("cannot load the preset {}: {}", preset,
                                     told ? host.preset_reports.back().message : "the plug-in refused it"));
}

}  // namespace

std::expected<LoadedPlugin, std::string> load_plugin(const std::string& path, const std::optional<std::string>& state_in,
                                                     const std::optional<std::string>& preset) {
  auto file = PluginFile::open(path);
  if (!file) return std::unexpected(file.error());
  auto host = std::make_unique<Host>();
  host->set_echo_log(true);
  auto instance = PluginInstance::create(*file, *host);
  if (!instance) return std::unexpected(instance.error());
  if (state_in) {
    if (auto loaded = load_state_file(*instance, *state_in); !loaded) return std::unexpected(loaded.error());
  }
  if (preset) {
    if (auto loaded = load_preset(*instance, *host, *preset); !loaded) return std::unexpected(loaded.error());
  }
  return LoadedPlugin{std::move(*file), std::move(host), std::move(*instance)};
}

}  // namespace orvane::host
