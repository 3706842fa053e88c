#pragma once
// Note port extension. An effect answers with zero ports so hosts route it no notes.

#include <cstddef>
#include <cstdint>

#include "clap/abi/host.h"
#include "clap/abi/id.h"
#include "clap/abi/plugin.h"
#include "clap/abi/version.h"

namespace orvane::clap::abi {

/// Extension id of clap_plugin_note_ports and clap_host_note_ports.
inline constexpr char CLAP_EXT_NOTE_PORTS[] = "clap.note-ports";

/// Notes as clap_event_note and note expressions.
inline constexpr uint32_t CLAP_NOTE_DIALECT_CLAP = 1u << 0;
/// Notes as MIDI 1 without per-note expression.
inline constexpr uint32_t CLAP_NOTE_DIALECT_MIDI = 1u << 1;
/// Notes as MIDI 1 with MPE.
inline constexpr uint32_t CLAP_NOTE_DIALECT_MIDI_MPE = 1u << 2;
/// Notes as MIDI 2.
inline constexpr uint32_t CLAP_NOTE_DIALECT_MIDI2 = 1u << 3;

/// Description of one note port.
struct clap_note_port_info {
  clap_id id;
  uint32_t supported_dialects;  ///< bit set of CLAP_NOTE_DIALECT_*
  uint32_t preferred_dialect;   ///< a single CLAP_NOTE_DIALECT_*
  char name[CLAP_NAME_SIZE];
};
static_assert(CStruct<clap_note_port_info>);
static_assert(sizeof(clap_note_port_info) == 268);
static_assert(offsetof(clap_note_port_info, id) == 0);
static_assert(offsetof(clap_note_port_info, supported_dialects) == 4);
static_assert(offsetof(clap_note_port_info, preferred_dialect) == 8);
static_assert(offsetof(clap_note_port_info, name) == 12);

/// Plug-in side; main thread.
struct clap_plugin_note_ports {
  uint32_t (*count)(const clap_plugin* plugin, bool is_input);
  bool (*get)(const clap_plugin* plugin, uint32_t index, bool is_input, clap_note_port_info* info);
};
static_assert(CStruct<clap_plugin_note_ports>);
static_assert(sizeof(clap_plugin_note_ports) == 16);
static_assert(offsetof(clap_plugin_note_ports, count) == 0);
static_assert(offsetof(clap_plugin_note_ports, get) == 8);

/// Ports changed entirely (deactivated only).
inline constexpr uint32_t CLAP_NOTE_PORTS_RESCAN_ALL = 1u << 0;
/// Port names changed.
inline constexpr uint32_t CLAP_NOTE_PORTS_RESCAN_NAMES = 1u << 1;

/// Host side; main thread.
struct clap_host_note_ports {
  uint32_t (*supported_dialects)(const clap_host* host);
  void (*rescan)(const clap_host* host, uint32_t flags);
};
static_assert(CStruct<clap_host_note_ports>);
static_assert(sizeof(clap_host_note_ports) == 16);
static_assert(offsetof(clap_host_note_ports, supported_dialects) == 0);
static_assert(offsetof(clap_host_note_ports, rescan) == 8);

}  // namespace orvane::clap::abi
