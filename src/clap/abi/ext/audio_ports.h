#pragma once
// Audio port extension: the plug-in's input and output ports, scanned while deactivated.

#include <cstddef>
#include <cstdint>

#include "clap/abi/host.h"
#include "clap/abi/id.h"
#include "clap/abi/plugin.h"
#include "clap/abi/version.h"

namespace orvane::clap::abi {

/// Extension id of clap_plugin_audio_ports and clap_host_audio_ports.
inline constexpr char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";

/// Port type of a one-channel port.
inline constexpr char CLAP_PORT_MONO[] = "mono";
/// Port type of a two-channel left/right port.
inline constexpr char CLAP_PORT_STEREO[] = "stereo";

/// The main input or output; at most one of each, always at index 0.
inline constexpr uint32_t CLAP_AUDIO_PORT_IS_MAIN = 1u << 0;
/// The port accepts 64-bit samples.
inline constexpr uint32_t CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1u << 1;
/// The port prefers 64-bit samples.
inline constexpr uint32_t CLAP_AUDIO_PORT_PREFERS_64BITS = 1u << 2;
/// All ports with this flag must use the same sample size.
inline constexpr uint32_t CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1u << 3;

/// Description of one audio port.
struct clap_audio_port_info {
  clap_id id;  ///< stable; inputs and outputs may reuse ids
  char name[CLAP_NAME_SIZE];
  uint32_t flags;
  uint32_t channel_count;
  const char* port_type;  ///< CLAP_PORT_MONO, CLAP_PORT_STEREO, or null for unspecified
  clap_id in_place_pair;  ///< port that may share this buffer, or CLAP_INVALID_ID
};
static_assert(CStruct<clap_audio_port_info>);
static_assert(sizeof(clap_audio_port_info) == 288);
static_assert(offsetof(clap_audio_port_info, id) == 0);
static_assert(offsetof(clap_audio_port_info, name) == 4);
static_assert(offsetof(clap_audio_port_info, flags) == 260);
static_assert(offsetof(clap_audio_port_info, channel_count) == 264);
static_assert(offsetof(clap_audio_port_info, port_type) == 272);
static_assert(offsetof(clap_audio_port_info, in_place_pair) == 280);

/// Plug-in side; main thread.
struct clap_plugin_audio_ports {
  uint32_t (*count)(const clap_plugin* plugin, bool is_input);
  bool (*get)(const clap_plugin* plugin, uint32_t index, bool is_input, clap_audio_port_info* info);
};
static_assert(CStruct<clap_plugin_audio_ports>);
static_assert(sizeof(clap_plugin_audio_ports) == 16);
static_assert(offsetof(clap_plugin_audio_ports, count) == 0);
static_assert(offsetof(clap_plugin_audio_ports, get) == 8);

/// Port names changed; allowed while active.
inline constexpr uint32_t CLAP_AUDIO_PORTS_RESCAN_NAMES = 1u << 0;
/// Port flags changed (deactivated only).
inline constexpr uint32_t CLAP_AUDIO_PORTS_RESCAN_FLAGS = 1u << 1;
/// Channel counts changed (deactivated only).
inline constexpr uint32_t CLAP_AUDIO_PORTS_RESCAN_CHANNEL_COUNT = 1u << 2;
/// Port types changed (deactivated only).
inline constexpr uint32_t CLAP_AUDIO_PORTS_RESCAN_PORT_TYPE = 1u << 3;
/// In-place pairs changed (deactivated only).
inline constexpr uint32_t CLAP_AUDIO_PORTS_RESCAN_IN_PLACE_PAIR = 1u << 4;
/// Ports were added or removed (deactivated only).
inline constexpr uint32_t CLAP_AUDIO_PORTS_RESCAN_LIST = 1u << 5;

/// Host side; main thread.
struct clap_host_audio_ports {
  bool (*is_rescan_flag_supported)(const clap_host* host, uint32_t flag);
  void (*rescan)(const clap_host* host, uint32_t flags);
};
static_assert(CStruct<clap_host_audio_ports>);
static_assert(sizeof(clap_host_audio_ports) == 16);
static_assert(offsetof(clap_host_audio_ports, is_rescan_flag_supported) == 0);
static_assert(offsetof(clap_host_audio_ports, rescan) == 8);

}  // namespace orvane::clap::abi
