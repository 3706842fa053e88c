#pragma once
// Everything one process call receives, and what it may answer.

#include <cstddef>
#include <cstdint>

#include "clap/abi/audio_buffer.h"
#include "clap/abi/events.h"

namespace orvane::clap::abi {

/// Transport state at the block start; Ostrel never reads it, so it stays opaque here.
struct clap_event_transport;

/// Result of a process call.
using clap_process_status = int32_t;

/// The block failed; the host discards the output.
inline constexpr clap_process_status CLAP_PROCESS_ERROR = 0;
/// Keep calling process.
inline constexpr clap_process_status CLAP_PROCESS_CONTINUE = 1;
/// Keep calling process while the output is not silent.
inline constexpr clap_process_status CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2;
/// Keep calling process for as long as the plug-in's declared tail.
inline constexpr clap_process_status CLAP_PROCESS_TAIL = 3;
/// No more calls needed until new events or input arrive.
inline constexpr clap_process_status CLAP_PROCESS_SLEEP = 4;

/// One block: audio of every port, incoming and outgoing events.
struct clap_process {
  int64_t steady_time;  ///< running sample counter, -1 when the host has none
  uint32_t frames_count;
  const clap_event_transport* transport;  ///< null for a free-running host
  const clap_audio_buffer* audio_inputs;
  clap_audio_buffer* audio_outputs;
  uint32_t audio_inputs_count;
  uint32_t audio_outputs_count;
  const clap_input_events* in_events;
  const clap_output_events* out_events;
};
static_assert(CStruct<clap_process>);
static_assert(sizeof(clap_process) == 64);
static_assert(offsetof(clap_process, steady_time) == 0);
static_assert(offsetof(clap_process, frames_count) == 8);
static_assert(offsetof(clap_process, transport) == 16);
static_assert(offsetof(clap_process, audio_inputs) == 24);
static_assert(offsetof(clap_process, audio_outputs) == 32);
static_assert(offsetof(clap_process, audio_inputs_count) == 40);
static_assert(offsetof(clap_process, audio_outputs_count) == 44);
static_assert(offsetof(clap_process, in_events) == 48);
static_assert(offsetof(clap_process, out_events) == 56);

}  // namespace orvane::clap::abi
