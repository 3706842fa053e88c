// The small extensions: their answers never depend on the instance's state.

#include <cstring>

#include "clap/extensions.h"
#include "clap/instance.h"

namespace orvane::clap {
namespace {

// The direction flag is ignored: input and output each have one port, so audio_port_get accepts
// only index 0.
uint32_t audio_port_count(const abi::clap_plugin* plugin, bool) noexcept { return plugin ? 1 : 0; }

bool audio_port_get(const abi::clap_plugin* plugin, uint32_t index, bool, abi::clap_audio_port_info* info) noexcept {
  if (plugin == nullptr || info == nullptr || index != 0) return false;
  *info = {};
  info->id = 0;
  // The struct was zeroed above and the last byte is never written, so the name stays
  // NUL-terminated.
  std::strncpy(info->name, "main", sizeof info->name - 1);
  info->flags = abi::CLAP_AUDIO_PORT_IS_MAIN;
  // Processor::process handles at most two channels, so a larger count here would leave the extra
  // outputs unwritten.
  info->channel_count = 2;
  info->port_type = abi::CLAP_PORT_STEREO;
  // Names the opposite direction's port by its id, 0, so the host may use one buffer for both;
  // process skips the copy when the pointers match.
  info->in_place_pair = 0;
  return true;
}

uint32_t note_port_count(const abi::clap_plugin*, bool) noexcept { return 0; }
bool note_port_get(const abi::clap_plugin*, uint32_t, bool, abi::clap_note_port_info*) noexcept { return false; }
uint32_t latency_get(const abi::clap_plugin*) noexcept { return 0; }

constexpr abi::clap_plugin_audio_ports AUDIO_PORTS{&audio_port_count, &audio_port_get};
constexpr abi::clap_plugin_note_ports NOTE_PORTS{&note_port_count, &note_port_get};
constexpr abi::clap_plugin_latency LATENCY{&latency_get};

}  // namespace

const abi::clap_plugin_audio_ports* audio_ports_extension() noexcept { return &AUDIO_PORTS; }
const abi::clap_plugin_note_ports* note_ports_extension() noexcept { return &NOTE_PORTS; }
const abi::clap_plugin_latency* latency_extension() noexcept { return &LATENCY; }

}  // namespace orvane::clap
