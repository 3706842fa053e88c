#pragma once
// Parameter extension: the plug-in describes, reads, formats and flushes its parameters;
// the host is told to rescan or forget them and can be asked for a flush.

#include <cstddef>
#include <cstdint>

#include "clap/abi/events.h"
#include "clap/abi/host.h"
#include "clap/abi/id.h"
#include "clap/abi/plugin.h"
#include "clap/abi/version.h"

namespace orvane::clap::abi {

/// Extension id of clap_plugin_params and clap_host_params.
inline constexpr char CLAP_EXT_PARAMS[] = "clap.params";

/// Bit set describing one parameter.
using clap_param_info_flags = uint32_t;

/// Integer values only; the host truncates the double it sends.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_STEPPED = 1u << 0;
/// The range wraps around (a phase).
inline constexpr clap_param_info_flags CLAP_PARAM_IS_PERIODIC = 1u << 1;
/// Currently unused; the host hides it.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_HIDDEN = 1u << 2;
/// The host may show but never change it.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_READONLY = 1u << 3;
/// The plug-in's bypass switch, merged with the host's (implies stepped, 0..1).
inline constexpr clap_param_info_flags CLAP_PARAM_IS_BYPASS = 1u << 4;
/// The host may record and play back automation for it.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_AUTOMATABLE = 1u << 5;
/// Automation may target a single note id.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_AUTOMATABLE_PER_NOTE_ID = 1u << 6;
/// Automation may target a single key.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_AUTOMATABLE_PER_KEY = 1u << 7;
/// Automation may target a single channel.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_AUTOMATABLE_PER_CHANNEL = 1u << 8;
/// Automation may target a single port.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_AUTOMATABLE_PER_PORT = 1u << 9;
/// Accepts modulation events.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_MODULATABLE = 1u << 10;
/// Modulation may target a single note id.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_MODULATABLE_PER_NOTE_ID = 1u << 11;
/// Modulation may target a single key.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_MODULATABLE_PER_KEY = 1u << 12;
/// Modulation may target a single channel.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_MODULATABLE_PER_CHANNEL = 1u << 13;
/// Modulation may target a single port.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_MODULATABLE_PER_PORT = 1u << 14;
/// Changes alter the output, so while active they must go through process.
inline constexpr clap_param_info_flags CLAP_PARAM_REQUIRES_PROCESS = 1u << 15;
/// Each step is a named choice (also requires CLAP_PARAM_IS_STEPPED).
inline constexpr clap_param_info_flags CLAP_PARAM_IS_ENUM = 1u << 16;

/// Description of one parameter, filled by get_info.
struct clap_param_info {
  clap_id id;  ///< stable across versions and sessions
  clap_param_info_flags flags;
  void* cookie;  ///< plug-in's fast-lookup hint echoed in events; may come back null
  char name[CLAP_NAME_SIZE];    ///< null-terminated UTF-8
  char module[CLAP_PATH_SIZE];  ///< '/'-separated group path, may be empty
  double min_value;
  double max_value;
  double default_value;
};
static_assert(CStruct<clap_param_info>);
static_assert(sizeof(clap_param_info) == 1320);
static_assert(offsetof(clap_param_info, id) == 0);
static_assert(offsetof(clap_param_info, flags) == 4);
static_assert(offsetof(clap_param_info, cookie) == 8);
static_assert(offsetof(clap_param_info, name) == 16);
static_assert(offsetof(clap_param_info, module) == 272);
static_assert(offsetof(clap_param_info, min_value) == 1296);
static_assert(offsetof(clap_param_info, max_value) == 1304);
static_assert(offsetof(clap_param_info, default_value) == 1312);

/// Plug-in side: all calls on the main thread except flush while active (audio thread).
struct clap_plugin_params {
  uint32_t (*count)(const clap_plugin* plugin);
  bool (*get_info)(const clap_plugin* plugin, uint32_t param_index, clap_param_info* param_info);
  bool (*get_value)(const clap_plugin* plugin, clap_id param_id, double* out_value);
  bool (*value_to_text)(const clap_plugin* plugin, clap_id param_id, double value,
                        char* out_buffer, uint32_t out_buffer_capacity);  ///< null-terminated UTF-8
  bool (*text_to_value)(const clap_plugin* plugin, clap_id param_id,
                        const char* param_value_text, double* out_value);
  void (*flush)(const clap_plugin* plugin, const clap_input_events* in,
                const clap_output_events* out);  ///< never concurrent with process
};
static_assert(CStruct<clap_plugin_params>);
static_assert(sizeof(clap_plugin_params) == 48);
static_assert(offsetof(clap_plugin_params, count) == 0);
static_assert(offsetof(clap_plugin_params, get_info) == 8);
static_assert(offsetof(clap_plugin_params, get_value) == 16);
static_assert(offsetof(clap_plugin_params, value_to_text) == 24);
static_assert(offsetof(clap_plugin_params, text_to_value) == 32);
static_assert(offsetof(clap_plugin_params, flush) == 40);

/// What a rescan covers.
using clap_param_rescan_flags = uint32_t;

/// Values changed (a state or preset load); the host re-reads them without recording.
inline constexpr clap_param_rescan_flags CLAP_PARAM_RESCAN_VALUES = 1u << 0;
/// Value-to-text output changed; the host re-renders displayed values.
inline constexpr clap_param_rescan_flags CLAP_PARAM_RESCAN_TEXT = 1u << 1;
/// Names, modules or the hidden and periodic flags changed.
inline constexpr clap_param_rescan_flags CLAP_PARAM_RESCAN_INFO = 1u << 2;
/// Everything changed (list, ranges, cookies); only while deactivated.
inline constexpr clap_param_rescan_flags CLAP_PARAM_RESCAN_ALL = 1u << 3;

/// What the host forgets about a parameter.
using clap_param_clear_flags = uint32_t;

/// Every reference to the parameter.
inline constexpr clap_param_clear_flags CLAP_PARAM_CLEAR_ALL = 1u << 0;
/// Its automation.
inline constexpr clap_param_clear_flags CLAP_PARAM_CLEAR_AUTOMATIONS = 1u << 1;
/// Its modulation.
inline constexpr clap_param_clear_flags CLAP_PARAM_CLEAR_MODULATIONS = 1u << 2;

/// Host side: rescan and clear on the main thread, request_flush from any non-audio thread.
struct clap_host_params {
  void (*rescan)(const clap_host* host, clap_param_rescan_flags flags);
  void (*clear)(const clap_host* host, clap_id param_id, clap_param_clear_flags flags);
  void (*request_flush)(const clap_host* host);  ///< the host then calls process or flush
};
static_assert(CStruct<clap_host_params>);
static_assert(sizeof(clap_host_params) == 24);
static_assert(offsetof(clap_host_params, rescan) == 0);
static_assert(offsetof(clap_host_params, clear) == 8);
static_assert(offsetof(clap_host_params, request_flush) == 16);

}  // namespace orvane::clap::abi
