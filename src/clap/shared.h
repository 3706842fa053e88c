#pragma once
// The part of a plug-in instance every thread may read.

#include <atomic>
#include <cstdint>
#include <vector>

#include "shell/param_ids.h"

namespace orvane::clap {

/// Per-instance data readable from every thread; it never moves while the instance lives.
struct Shared {
  /// Host id to table index; immutable after creation.
  shell::ParamIds params;
  /// Set between start_processing and stop_processing; tells the main thread whether the
  /// host will call process soon or must be asked for a flush.
  std::atomic<uint8_t> processing{0};
  /// A static error text the audio thread could not log itself; the main thread reports it.
  std::atomic<const char*> pending_error{nullptr};
  /// The host's modulation amount on each parameter, by table index, as the audio thread
  /// last heard it; 0 while none. Relaxed: the editor only draws it.
  std::vector<std::atomic<float>> modulation;
};

}  // namespace orvane::clap
