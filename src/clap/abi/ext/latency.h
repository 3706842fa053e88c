#pragma once
// Latency extension: samples of delay the host compensates for.

#include <cstddef>
#include <cstdint>

#include "clap/abi/host.h"
#include "clap/abi/plugin.h"

namespace orvane::clap::abi {

/// Extension id of clap_plugin_latency and clap_host_latency.
inline constexpr char CLAP_EXT_LATENCY[] = "clap.latency";

/// Plug-in side: current latency in samples (main thread, fixed while active).
struct clap_plugin_latency {
  uint32_t (*get)(const clap_plugin* plugin);
};
static_assert(CStruct<clap_plugin_latency>);
static_assert(sizeof(clap_plugin_latency) == 8);
static_assert(offsetof(clap_plugin_latency, get) == 0);

/// Host side: the latency changed (main thread, deactivated only).
struct clap_host_latency {
  void (*changed)(const clap_host* host);
};
static_assert(CStruct<clap_host_latency>);
static_assert(sizeof(clap_host_latency) == 8);
static_assert(offsetof(clap_host_latency, changed) == 0);

}  // namespace orvane::clap::abi
