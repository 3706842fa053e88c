#pragma once
// Timer extension: periodic main-thread callbacks driven by the host's event loop.

#include <cstddef>
#include <cstdint>

#include "clap/abi/host.h"
#include "clap/abi/id.h"
#include "clap/abi/plugin.h"

namespace orvane::clap::abi {

/// Extension id of clap_plugin_timer_support and clap_host_timer_support.
inline constexpr char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";

/// Plug-in side: one tick of a registered timer (main thread).
struct clap_plugin_timer_support {
  void (*on_timer)(const clap_plugin* plugin, clap_id timer_id);
};
static_assert(CStruct<clap_plugin_timer_support>);
static_assert(sizeof(clap_plugin_timer_support) == 8);
static_assert(offsetof(clap_plugin_timer_support, on_timer) == 0);

/// Host side; main thread, true on success. The host may lengthen very short periods.
struct clap_host_timer_support {
  bool (*register_timer)(const clap_host* host, uint32_t period_ms, clap_id* timer_id);
  bool (*unregister_timer)(const clap_host* host, clap_id timer_id);
};
static_assert(CStruct<clap_host_timer_support>);
static_assert(sizeof(clap_host_timer_support) == 16);
static_assert(offsetof(clap_host_timer_support, register_timer) == 0);
static_assert(offsetof(clap_host_timer_support, unregister_timer) == 8);

}  // namespace orvane::clap::abi
