#pragma once
// Building the engine bridge: the words both ends share, and the two ends over them.
// All allocation of the bridge happens here, once per plug-in instance.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "bridge/link.h"
#include "bridge/side.h"
#include "bridge/words.h"

namespace orvane::bridge {

namespace native {

/// The atomic words shared by the editor end and the audio end.
struct Shared {
  /// Both value arrays at `defaults`, no dirty bit, no drop, both flags clear.
  explicit Shared(std::span<const float> defaults);

  /// Number of parameters.
  size_t len() const noexcept { return ui_values.len(); }

  /// The editor's latest value per parameter (f32 bits).
  WordArray ui_values;
  /// The latest host value per parameter the audio side took (f32 bits).
  WordArray host_values;
  /// One changed bit per parameter: bit i % 64 of word i / 64.
  std::unique_ptr<std::atomic<uint64_t>[]> host_dirty;
  /// Number of words in `host_dirty`.
  size_t host_dirty_len;
  /// Messages lost because the ring was full.
  std::atomic<uint64_t> dropped{0};
  /// Set when a message was lost.
  std::atomic<uint8_t> resync{0};
  /// Set when the editor loaded a complete value set.
  std::atomic<uint8_t> load_all{0};
  /// How many messages the editor had posted when it loaded its last complete set: those
  /// are superseded by the set, while edits posted after it must still reach the host.
  std::atomic<uint64_t> load_mark{0};
};

}  // namespace native

/// The two ends of one bridge.
struct BridgeEnds {
  /// The editor's end.
  UiLink ui;
  /// The audio side's end.
  EngineEnd engine;
};

/// A bridge for the parameters' `defaults`, a ring of `capacity` messages and a
/// telemetry frame of `frame` words. Allocates; call it once per instance.
BridgeEnds bridge_with_frame(std::span<const float> defaults, size_t capacity, uint32_t frame);

}  // namespace orvane::bridge
