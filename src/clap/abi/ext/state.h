#pragma once
// State extension: the plug-in's whole state as an opaque blob the host stores in projects.

#include <cstddef>

#include "clap/abi/host.h"
#include "clap/abi/plugin.h"
#include "clap/abi/stream.h"

namespace orvane::clap::abi {

/// Extension id of clap_plugin_state and clap_host_state.
inline constexpr char CLAP_EXT_STATE[] = "clap.state";

/// Plug-in side; both calls on the main thread, true on success.
struct clap_plugin_state {
  bool (*save)(const clap_plugin* plugin, const clap_ostream* stream);
  bool (*load)(const clap_plugin* plugin, const clap_istream* stream);
};
static_assert(CStruct<clap_plugin_state>);
static_assert(sizeof(clap_plugin_state) == 16);
static_assert(offsetof(clap_plugin_state, save) == 0);
static_assert(offsetof(clap_plugin_state, load) == 8);

/// Host side: tells the host the saved state is out of date (main thread).
struct clap_host_state {
  void (*mark_dirty)(const clap_host* host);
};
static_assert(CStruct<clap_host_state>);
static_assert(sizeof(clap_host_state) == 8);
static_assert(offsetof(clap_host_state, mark_dirty) == 0);

}  // namespace orvane::clap::abi
