#pragma once
// The audio end of the engine bridge. It travels inside the shell's link: on the audio
// thread while the instance is active, on the main thread otherwise, never on both at
// once. Everything here is constant time, lock-free and allocation-free.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "bridge/message.h"
#include "bridge/ring.h"
#include "bridge/telemetry.h"

namespace orvane::bridge {

namespace native {
struct Shared;
}  // namespace native

/// What a fresh engine is seeded from at activation.
class EngineSide {
 public:
  virtual ~EngineSide() = default;
  /// The editor's value of parameter `i` while a loaded set is pending, else the audio side's.
  virtual float seed(size_t i) const noexcept = 0;
};

/// The bridge's audio end.
class EngineEnd final : public EngineSide {
 public:
  /// The end over `shared`, draining `consumer`, writing `tap`; `local` starts at `defaults`.
  EngineEnd(std::shared_ptr<native::Shared> shared, RingConsumer<EngineMessage> consumer,
            TelemetryTap tap, std::span<const float> defaults);

  float seed(size_t i) const noexcept override;
  /// Records a host value for parameter `i` and marks it changed for the editor.
  void publish_host(size_t i, float value) noexcept;

  /// The oldest message from the editor, removed from the ring; nothing when empty.
  std::optional<EngineMessage> pop() noexcept { return consumer_.pop(); }
  /// Takes the load-all flag: true when the editor loaded a complete set since last taken.
  bool take_load_all() noexcept;
  /// After `take_load_all`: removes the messages posted before that set, which it replaces;
  /// the ones posted after it stay queued.
  void discard_before_load() noexcept;
  /// Takes the resync flag: true when a message was dropped since last taken.
  bool take_resync() noexcept;
  /// The editor's latest value of parameter `i`.
  float ui_value(size_t i) const noexcept;

  /// Number of parameters.
  size_t len() const noexcept { return local_.size(); }
  /// The value of parameter `i` the audio side last took or published.
  float local(size_t i) const noexcept;
  /// Records that the audio side took `value` for parameter `i`.
  void set_local(size_t i, float value) noexcept;

  TelemetryTap& telemetry() noexcept { return tap_; }
  /// The words both ends share.
  const native::Shared& shared() const noexcept { return *shared_; }

 private:
  std::shared_ptr<native::Shared> shared_;
  RingConsumer<EngineMessage> consumer_;
  // Only the owner of this end touches `local`, so plain floats are enough.
  std::vector<float> local_;
  TelemetryTap tap_;
};

}  // namespace orvane::bridge
