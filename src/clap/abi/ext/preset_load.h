#pragma once
// Preset load extension: the host loads a preset its browser found through the preset
// discovery factory, by the location and key the provider gave it.

#include <cstddef>
#include <cstdint>

#include "clap/abi/host.h"
#include "clap/abi/plugin.h"

namespace orvane::clap::abi {

/// Extension id of clap_plugin_preset_load and clap_host_preset_load.
inline constexpr char CLAP_EXT_PRESET_LOAD[] = "clap.preset-load/2";
/// The same extension under its draft id; the layout is identical.
inline constexpr char CLAP_EXT_PRESET_LOAD_COMPAT[] = "clap.preset-load.draft/2";

/// Plug-in side (main thread): loads the preset at a location; true on success.
struct clap_plugin_preset_load {
  bool (*from_location)(const clap_plugin* plugin, uint32_t location_kind, const char* location,
                        const char* load_key);
};
static_assert(CStruct<clap_plugin_preset_load>);
static_assert(sizeof(clap_plugin_preset_load) == 8);
static_assert(offsetof(clap_plugin_preset_load, from_location) == 0);

/// Host side (main thread): why a from_location failed (os_error 0 when none applies), and
/// which preset is loaded now, so the host's browser shows the plug-in's choice.
struct clap_host_preset_load {
  void (*on_error)(const clap_host* host, uint32_t location_kind, const char* location, const char* load_key,
                   int32_t os_error, const char* msg);
  void (*loaded)(const clap_host* host, uint32_t location_kind, const char* location, const char* load_key);
};
static_assert(CStruct<clap_host_preset_load>);
static_assert(sizeof(clap_host_preset_load) == 16);
static_assert(offsetof(clap_host_preset_load, on_error) == 0);
static_assert(offsetof(clap_host_preset_load, loaded) == 8);

}  // namespace orvane::clap::abi
