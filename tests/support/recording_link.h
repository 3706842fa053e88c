#pragma once
// An engine link for editor tests: it records what the editor posts, and the test scripts
// what the host changed and, when it asks for them, the telemetry words.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "bridge/link.h"

namespace orvane::test_support {

class RecordingLink final : public bridge::EngineLink {
 public:
  /// A link appending posted messages to `sent` and reporting (and then clearing) the
  /// (index, value) pairs in `host` at the next poll.
  RecordingLink(std::vector<bridge::EngineMessage>& sent, std::vector<std::pair<uint32_t, float>>& host)
      : sent_(sent), host_(host) {}
  void send(const bridge::EngineMessage& message) noexcept override { sent_.push_back(message); }
  void poll_host(void* context, bridge::HostValueCallback callback) noexcept override {
    for (auto [i, v] : host_) callback(context, i, v);
    host_.clear();
  }
  void load(std::span<const float>) noexcept override { ++loads; }
  /// None until the test asks for telemetry.
  bridge::TelemetryReader* telemetry() noexcept override { return telemetry_ ? &telemetry_->second : nullptr; }
  /// Gives the link telemetry words and returns their writer, through which the test plays
  /// the audio side.
  bridge::TelemetryTap& attach_telemetry() {
    telemetry_.emplace(bridge::telemetry_with_frame(16));
    return telemetry_->first;
  }
  /// Complete value sets handed over.
  int loads = 0;

 private:
  std::vector<bridge::EngineMessage>& sent_;
  std::vector<std::pair<uint32_t, float>>& host_;
  std::optional<std::pair<bridge::TelemetryTap, bridge::TelemetryReader>> telemetry_;
};

}  // namespace orvane::test_support
