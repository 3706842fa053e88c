#pragma once
// State context extension: save and load that know whether the host keeps a preset, a
// duplicate of the instance or a project. A blob of any context loads through either
// extension.

#include <cstddef>
#include <cstdint>

#include "clap/abi/plugin.h"
#include "clap/abi/stream.h"

namespace orvane::clap::abi {

/// Extension id of clap_plugin_state_context.
inline constexpr char CLAP_EXT_STATE_CONTEXT[] = "clap.state-context/2";

/// What a state is saved for or loaded from.
enum clap_plugin_state_context_type : uint32_t {
  CLAP_STATE_CONTEXT_FOR_PRESET = 1,
  CLAP_STATE_CONTEXT_FOR_DUPLICATE = 2,
  CLAP_STATE_CONTEXT_FOR_PROJECT = 3,
};

/// Plug-in side; both calls on the main thread, true on success.
struct clap_plugin_state_context {
  bool (*save)(const clap_plugin* plugin, const clap_ostream* stream, uint32_t context_type);
  bool (*load)(const clap_plugin* plugin, const clap_istream* stream, uint32_t context_type);
};
static_assert(CStruct<clap_plugin_state_context>);
static_assert(sizeof(clap_plugin_state_context) == 16);
static_assert(offsetof(clap_plugin_state_context, save) == 0);
static_assert(offsetof(clap_plugin_state_context, load) == 8);

}  // namespace orvane::clap::abi
