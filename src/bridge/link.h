#pragma once
// The editor's end of the engine bridge. The editor talks to the audio side only
// through `EngineLink`: it posts messages, stores its latest values in shared words,
// collects the host values the audio side published and reads telemetry. Nothing here
// blocks or allocates, so the editor may call it from any main-thread callback.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "bridge/message.h"
#include "bridge/ring.h"
#include "bridge/telemetry.h"

namespace orvane::bridge {

namespace native {
struct Shared;
}  // namespace native

/// Receives one changed host value: parameter `index` now has `value`.
using HostValueCallback = void (*)(void* context, uint32_t index, float value);

/// The editor side of the bridge to the audio engine.
class EngineLink {
 public:
  virtual ~EngineLink() = default;
  /// Stores a `Value` message's value for the audio side, then posts the message; when
  /// the ring is full the message is counted as dropped and a resync is requested.
  virtual void send(const EngineMessage& message) noexcept = 0;
  /// Calls `callback` once per host value changed since the last poll, lowest index first.
  virtual void poll_host(void* context, HostValueCallback callback) noexcept = 0;
  /// Hands a complete value set to the audio side, taken at its next drain; messages
  /// posted before it are dropped there, messages posted after it still arrive.
  virtual void load(std::span<const float> values) noexcept = 0;
  /// The telemetry reader; none when the audio side reports no telemetry.
  virtual TelemetryReader* telemetry() noexcept = 0;
};

/// The bridge's editor end.
class UiLink final : public EngineLink {
 public:
  /// The end over `shared`, posting through `producer` and reading `reader`.
  UiLink(std::shared_ptr<native::Shared> shared, RingProducer<EngineMessage> producer,
         TelemetryReader reader) noexcept;

  void send(const EngineMessage& message) noexcept override;
  void poll_host(void* context, HostValueCallback callback) noexcept override;
  void load(std::span<const float> values) noexcept override;
  TelemetryReader* telemetry() noexcept override { return &reader_; }

  /// The words both ends share.
  const native::Shared& shared() const noexcept { return *shared_; }

 private:
  TelemetryReader reader_;
  std::shared_ptr<native::Shared> shared_;
  RingProducer<EngineMessage> producer_;
};

}  // namespace orvane::bridge
