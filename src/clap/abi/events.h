#pragma once
// Timestamped events exchanged during process and params flush. Every event starts with
// a clap_event_header at offset 0, so a header pointer converts to the full event once
// space_id and type have been checked; size lets a receiver copy events it does not know.

#include <cstddef>
#include <cstdint>

#include "clap/abi/c_struct.h"
#include "clap/abi/id.h"

namespace orvane::clap::abi {

/// Common first member of every event.
struct clap_event_header {
  uint32_t size;      ///< bytes of the whole event, header included
  uint32_t time;      ///< sample offset inside the current block
  uint16_t space_id;  ///< CLAP_CORE_EVENT_SPACE_ID for every type declared here
  uint16_t type;      ///< one of the CLAP_EVENT_* types below
  uint32_t flags;     ///< CLAP_EVENT_IS_LIVE, CLAP_EVENT_DONT_RECORD
};
static_assert(CStruct<clap_event_header>);
static_assert(sizeof(clap_event_header) == 16);
static_assert(offsetof(clap_event_header, size) == 0);
static_assert(offsetof(clap_event_header, time) == 4);
static_assert(offsetof(clap_event_header, space_id) == 8);
static_assert(offsetof(clap_event_header, type) == 10);
static_assert(offsetof(clap_event_header, flags) == 12);

/// Event space of the standard event types; other spaces are host-registered.
inline constexpr uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

/// The event comes from a live user action (a knob being turned right now).
inline constexpr uint32_t CLAP_EVENT_IS_LIVE = 1u << 0;
/// The host should not record this event as automation.
inline constexpr uint32_t CLAP_EVENT_DONT_RECORD = 1u << 1;

/// Key pressed (clap_event_note).
inline constexpr uint16_t CLAP_EVENT_NOTE_ON = 0;
/// Key released (clap_event_note).
inline constexpr uint16_t CLAP_EVENT_NOTE_OFF = 1;
/// Voices cut off at once (clap_event_note).
inline constexpr uint16_t CLAP_EVENT_NOTE_CHOKE = 2;
/// A voice finished, sent by the plug-in (clap_event_note).
inline constexpr uint16_t CLAP_EVENT_NOTE_END = 3;
/// Per-note expression change.
inline constexpr uint16_t CLAP_EVENT_NOTE_EXPRESSION = 4;
/// New plain value of a parameter (clap_event_param_value).
inline constexpr uint16_t CLAP_EVENT_PARAM_VALUE = 5;
/// New modulation amount of a parameter (clap_event_param_mod).
inline constexpr uint16_t CLAP_EVENT_PARAM_MOD = 6;
/// The user grabbed a parameter's control (clap_event_param_gesture).
inline constexpr uint16_t CLAP_EVENT_PARAM_GESTURE_BEGIN = 7;
/// The user let go of a parameter's control (clap_event_param_gesture).
inline constexpr uint16_t CLAP_EVENT_PARAM_GESTURE_END = 8;
/// Transport change inside the block.
inline constexpr uint16_t CLAP_EVENT_TRANSPORT = 9;
/// Raw MIDI 1 message.
inline constexpr uint16_t CLAP_EVENT_MIDI = 10;
/// Raw MIDI system-exclusive message.
inline constexpr uint16_t CLAP_EVENT_MIDI_SYSEX = 11;
/// Raw MIDI 2 packet.
inline constexpr uint16_t CLAP_EVENT_MIDI2 = 12;

/// Note on, off, choke and end; -1 in an address field is a wildcard.
struct clap_event_note {
  clap_event_header header;
  int32_t note_id;
  int16_t port_index;
  int16_t channel;
  int16_t key;
  double velocity;  ///< 0..1
};
static_assert(CStruct<clap_event_note>);
static_assert(sizeof(clap_event_note) == 40);
static_assert(offsetof(clap_event_note, header) == 0);
static_assert(offsetof(clap_event_note, note_id) == 16);
static_assert(offsetof(clap_event_note, port_index) == 20);
static_assert(offsetof(clap_event_note, channel) == 22);
static_assert(offsetof(clap_event_note, key) == 24);
static_assert(offsetof(clap_event_note, velocity) == 32);

/// A parameter's new plain value; the address fields are -1 for a global change.
struct clap_event_param_value {
  clap_event_header header;
  clap_id param_id;
  void* cookie;  ///< the cookie from clap_param_info, or null; never trusted over param_id
  int32_t note_id;
  int16_t port_index;
  int16_t channel;
  int16_t key;
  double value;
};
static_assert(CStruct<clap_event_param_value>);
static_assert(sizeof(clap_event_param_value) == 56);
static_assert(offsetof(clap_event_param_value, header) == 0);
static_assert(offsetof(clap_event_param_value, param_id) == 16);
static_assert(offsetof(clap_event_param_value, cookie) == 24);
static_assert(offsetof(clap_event_param_value, note_id) == 32);
static_assert(offsetof(clap_event_param_value, port_index) == 36);
static_assert(offsetof(clap_event_param_value, channel) == 38);
static_assert(offsetof(clap_event_param_value, key) == 40);
static_assert(offsetof(clap_event_param_value, value) == 48);

/// A parameter's modulation offset, heard on top of its value.
struct clap_event_param_mod {
  clap_event_header header;
  clap_id param_id;
  void* cookie;
  int32_t note_id;
  int16_t port_index;
  int16_t channel;
  int16_t key;
  double amount;
};
static_assert(CStruct<clap_event_param_mod>);
static_assert(sizeof(clap_event_param_mod) == 56);
static_assert(offsetof(clap_event_param_mod, header) == 0);
static_assert(offsetof(clap_event_param_mod, param_id) == 16);
static_assert(offsetof(clap_event_param_mod, cookie) == 24);
static_assert(offsetof(clap_event_param_mod, note_id) == 32);
static_assert(offsetof(clap_event_param_mod, port_index) == 36);
static_assert(offsetof(clap_event_param_mod, channel) == 38);
static_assert(offsetof(clap_event_param_mod, key) == 40);
static_assert(offsetof(clap_event_param_mod, amount) == 48);

/// Start or end of a user gesture on one parameter.
struct clap_event_param_gesture {
  clap_event_header header;
  clap_id param_id;
};
static_assert(CStruct<clap_event_param_gesture>);
static_assert(sizeof(clap_event_param_gesture) == 20);
static_assert(offsetof(clap_event_param_gesture, header) == 0);
static_assert(offsetof(clap_event_param_gesture, param_id) == 16);

/// Host-owned list of incoming events, sorted by time.
struct clap_input_events {
  void* ctx;  ///< owned by the host
  uint32_t (*size)(const clap_input_events* list);
  const clap_event_header* (*get)(const clap_input_events* list, uint32_t index);
};
static_assert(CStruct<clap_input_events>);
static_assert(sizeof(clap_input_events) == 24);
static_assert(offsetof(clap_input_events, ctx) == 0);
static_assert(offsetof(clap_input_events, size) == 8);
static_assert(offsetof(clap_input_events, get) == 16);

/// Host-owned queue for outgoing events; the host copies each pushed event.
struct clap_output_events {
  void* ctx;  ///< owned by the host
  /// False when the queue is full; the event is then lost.
  bool (*try_push)(const clap_output_events* list, const clap_event_header* event);
};
static_assert(CStruct<clap_output_events>);
static_assert(sizeof(clap_output_events) == 16);
static_assert(offsetof(clap_output_events, ctx) == 0);
static_assert(offsetof(clap_output_events, try_push) == 8);

}  // namespace orvane::clap::abi
