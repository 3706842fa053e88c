#pragma once
// Carries the editor's edits to the host. The editor posts them through the engine bridge;
// whoever owns the bridge's audio end (the audio thread while active, the main thread
// otherwise) drains them here, applies them to the engine when one runs, and writes them
// to the host as parameter-value and gesture events.

#include <cstdint>
#include <span>
#include <vector>

#include "bridge/engine.h"
#include "bridge/side.h"
#include "clap/abi/events.h"
#include "model/param.h"

namespace orvane::clap {

/// The audio end of the bridge plus which gestures the host has seen open.
class Link {
 public:
  /// Takes the audio end of a bridge; no gesture is open.
  explicit Link(bridge::EngineEnd engine_end);

  /// Drains the editor's messages into `engine` (when running) and the host's queue.
  /// Wait-free: bounded by the ring's capacity plus two passes over the parameters.
  void ui_to_host(std::span<const model::ParamSpec> table, const abi::clap_output_events* out,
                  bridge::Engine* engine) noexcept;

  /// The bridge's audio end.
  bridge::EngineEnd& end() noexcept { return end_; }

 private:
  void discard_messages() noexcept;
  void handle_value(std::span<const model::ParamSpec> table, const abi::clap_output_events* out,
                    bridge::Engine* engine, uint32_t index, float value) noexcept;

  bridge::EngineEnd end_;
  std::vector<uint8_t> gesture_open_;
};

/// Writes a parameter-value event for the parameter with host id `id` at time 0.
void push_param_value(const abi::clap_output_events* out, uint32_t id, float value) noexcept;
/// Writes a gesture-begin (`begin`) or gesture-end event for host id `id` at time 0.
void push_param_gesture(const abi::clap_output_events* out, uint32_t id, bool begin) noexcept;

}  // namespace orvane::clap
