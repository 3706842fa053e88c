/*
 * Builds one set of shared words, a message ring and a telemetry region, then splits them into two
 * ends starting from the same defaults.
 */
#include "bridge/native.h"

namespace orvane::bridge {

namespace native {

// Rounding up gives 65 parameters (65 + 63) / 64 = 2 dirty words.
Shared::Shared(std::span<const float> defaults)
    : ui_values(WordArray::from_floats(defaults)),
      host_values(WordArray::from_floats(defaults)),
      host_dirty(std::make_unique<std::atomic<uint64_t>[]>((defaults.size() + 63) / 64)),
      host_dirty_len((defaults.size() + 63) / 64) {}

}  // namespace native

BridgeEnds bridge_with_frame(std::span<const float> defaults, size_t capacity, uint32_t frame) {
  auto shared = std::make_shared<native::Shared>(defaults);
  auto [producer, consumer] = make_ring<EngineMessage>(capacity);
  auto [tap, reader] = telemetry_with_frame(frame);
  // Each end holds a reference to `shared`, so either may be destroyed first.
  return BridgeEnds{
      UiLink(shared, std::move(producer), std::move(reader)),
      EngineEnd(shared, std::move(consumer), std::move(tap), defaults),
  };
}

}  // namespace orvane::bridge
