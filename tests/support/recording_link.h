#pragma once
// An engine link for editor tests: it records what the editor posts, and the test scripts
// what the host changed and, when it asks for them, the telemetry words.

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "bridge/link.h"
#include "bridge/telemetry.h"
#include "bridge/words.h"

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
    constexpr uint32_t FRAME = 16;
    words_ = bridge::WordArray::zeroed(bridge::TelemetryLayout::len(FRAME));
    words_->store(bridge::TelemetryLayout::FRAME_CAPACITY, FRAME);
    telemetry_.emplace(bridge::TelemetryTap(*words_, 0, FRAME),
                       bridge::TelemetryReader::over(std::make_unique<bridge::WordArray>(*words_), 0));
    return telemetry_->first;
  }
  /// Leaves `peaks` in engine meter `k`'s words as they are, not a number included: what a
  /// writer that skips the tap's checks would leave for the editor to take.
  void put_engine_peaks(uint32_t k, std::pair<float, float> peaks) {
    const size_t at = bridge::TelemetryLayout::METERS + 2 * size_t{k};
    words_->store(at, std::bit_cast<uint32_t>(peaks.first));
    words_->store(at + 1, std::bit_cast<uint32_t>(peaks.second));
  }
  /// Complete value sets handed over.
  int loads = 0;

 private:
  std::vector<bridge::EngineMessage>& sent_;
  std::vector<std::pair<uint32_t, float>>& host_;
  std::optional<bridge::WordArray> words_;
  std::optional<std::pair<bridge::TelemetryTap, bridge::TelemetryReader>> telemetry_;
};

}  // namespace orvane::test_support
