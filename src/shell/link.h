#pragma once
// Carries the editor's edits to the host. The editor posts them through the engine bridge;
// whoever owns the bridge's audio end (the CLAP shell's audio thread while active, its main
// thread otherwise; the LV2 editor's own idle call) drains them here, applies them to the
// engine when one runs, and hands them to the format's output as values and gestures.

#include <cstdint>
#include <vector>

#include "bridge/engine.h"
#include "bridge/side.h"

namespace orvane::shell {

/// Where a drained edit goes: the format's parameter events or port writes. Called on the
/// thread that drains, so an implementation on the audio thread must not allocate or lock.
class LinkOutput {
 public:
  virtual ~LinkOutput() = default;
  /// Parameter `index` now holds `value`.
  virtual void value(uint32_t index, float value) noexcept = 0;
  /// The user took hold of parameter `index` (`begin`) or let it go.
  virtual void gesture(uint32_t index, bool begin) noexcept = 0;
};

/// The audio end of the bridge plus which gestures the host has seen open.
class Link {
 public:
  /// Takes the audio end of a bridge; no gesture is open.
  explicit Link(bridge::EngineEnd engine_end);

  /// Drains the editor's messages into `engine` (when running) and `out`.
  /// Wait-free: bounded by the ring's capacity plus two passes over the parameters.
  void ui_to_host(LinkOutput& out, bridge::Engine* engine) noexcept;

  /// The bridge's audio end.
  bridge::EngineEnd& end() noexcept { return end_; }
  /// True while a gesture-begin for parameter `index` has reached the host without its end.
  bool gesture_open(uint32_t index) const noexcept { return gesture_open_[index] != 0; }

 private:
  void discard_messages() noexcept;
  void handle_value(LinkOutput& out, bridge::Engine* engine, uint32_t index, float value) noexcept;

  bridge::EngineEnd end_;
  std::vector<uint8_t> gesture_open_;
};

}  // namespace orvane::shell
