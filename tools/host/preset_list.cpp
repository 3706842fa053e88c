#include "host/preset_list.h"

#include <fmt/format.h>

#include <ctime>

#include "clap/abi/preset_discovery.h"
#include "host/preset_index.h"

namespace orvane::host {

namespace abi = clap::abi;

namespace {

std::string flag_words(uint32_t flags) {
  std::vector<std::string> words;
  if (flags & abi::CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT) words.push_back("factory");
  if (flags & abi::CLAP_PRESET_DISCOVERY_IS_USER_CONTENT) words.push_back("user");
  if (flags & abi::CLAP_PRESET_DISCOVERY_IS_DEMO_CONTENT) words.push_back("demo");
  if (flags & abi::CLAP_PRESET_DISCOVERY_IS_FAVORITE) words.push_back("favourite");
  return fmt::format("{}", fmt::join(words, ", "));
}

// UTC, to the second: the same text on every machine for the same file.
std::string utc_time(uint64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
  return text;
}

void print_preset(const IndexedPreset& preset, std::FILE* out) {
  if (preset.kind == abi::CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN) {
    fmt::print(out, "  preset \"{}\" in the plug-in, key \"{}\"\n", preset.name, preset.key);
  } else {
    fmt::print(out, "  preset \"{}\" in {}\n", preset.name, preset.location);
  }
  for (const auto& id : preset.plugin_ids) fmt::print(out, "    plug-in: {}\n", id);
  if (!preset.description.empty()) fmt::print(out, "    description: {}\n", preset.description);
  for (const auto& creator : preset.creators) fmt::print(out, "    creator: {}\n", creator);
  for (const auto& feature : preset.features) fmt::print(out, "    collection: {}\n", feature);
  if (preset.modified != 0) fmt::print(out, "    modified: {}\n", utc_time(preset.modified));
}

}  // namespace

int run_presets(const std::string& path, std::FILE* out) {
  auto file = PluginFile::open(path);
  if (!file) {
    fmt::print(stderr, "orvane-host: {}\n", file.error());
    return 1;
  }
  const auto providers = index_presets(*file);
  if (!providers) {
    fmt::print(stderr, "orvane-host: {}\n", providers.error());
    return 1;
  }
  for (const ProviderIndex& provider : *providers) {
    fmt::print(out, "provider {} \"{}\"\n", provider.id, provider.name);
    for (const auto& ext : provider.extensions) fmt::print(out, "  file type: .{}\n", ext);
    for (const IndexedLocation& place : provider.locations) {
      fmt::print(out, "  location \"{}\" ({}): {}\n", place.name, flag_words(place.flags),
                 place.kind == abi::CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN ? "inside the plug-in" : place.location);
    }
    for (const IndexedPreset& preset : provider.presets) print_preset(preset, out);
    for (const auto& why : provider.skipped) fmt::print(out, "  skipped: {}\n", why);
    fmt::print(out, "{} preset{}, {} skipped\n", provider.presets.size(), provider.presets.size() == 1 ? "" : "s",
               provider.skipped.size());
  }
  return 0;
}

}  // namespace orvane::host
