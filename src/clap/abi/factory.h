#pragma once
// The factory a module hands out through get_factory: lists and creates plug-ins.

#include <cstddef>
#include <cstdint>

#include "clap/abi/host.h"
#include "clap/abi/plugin.h"

namespace orvane::clap::abi {

/// Factory id accepted by clap_plugin_entry::get_factory.
inline constexpr char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

/// Plug-in factory; every call may come from any thread.
struct clap_plugin_factory {
  uint32_t (*get_plugin_count)(const clap_plugin_factory* factory);
  const clap_plugin_descriptor* (*get_plugin_descriptor)(const clap_plugin_factory* factory,
                                                         uint32_t index);  ///< null out of range
  const clap_plugin* (*create_plugin)(const clap_plugin_factory* factory, const clap_host* host,
                                      const char* plugin_id);  ///< null for an unknown id
};
static_assert(CStruct<clap_plugin_factory>);
static_assert(sizeof(clap_plugin_factory) == 24);
static_assert(offsetof(clap_plugin_factory, get_plugin_count) == 0);
static_assert(offsetof(clap_plugin_factory, get_plugin_descriptor) == 8);
static_assert(offsetof(clap_plugin_factory, create_plugin) == 16);

}  // namespace orvane::clap::abi
