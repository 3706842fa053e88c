#pragma once
// The audio-side interface a product implements. The shell owns one engine per
// activation and calls it only from the audio thread, so implementations must not
// allocate, lock, log or wait in any of these operations.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orvane::bridge {

/// Receives one engine meter: the two levels of meter `k` (0..3).
class MeterReport {
 public:
  virtual ~MeterReport() = default;
  /// Records the pair (a, b) for meter k; meters beyond 3 are ignored.
  virtual void report(uint32_t k, float a, float b) noexcept = 0;
};

/// A product's sound engine, driven by the shell on the audio thread.
class Engine {
 public:
  virtual ~Engine() = default;
  /// Processes `count` channel buffers of `frames` samples each, in place.
  virtual void process(float* const* channels, uint32_t count, uint32_t frames) noexcept = 0;
  /// Processes `count` input buffers into as many output buffers, each output either its own
  /// input or a buffer that overlaps no input. An engine that can read one buffer while
  /// writing another saves the copy this default makes.
  virtual void process_into(const float* const* in, float* const* out, uint32_t count, uint32_t frames) noexcept {
    for (uint32_t c = 0; c < count; ++c) {
      if (in[c] != out[c]) std::memcpy(out[c], in[c], sizeof(float) * frames);
    }
    process(out, count, frames);
  }
  /// Sets parameter `index` to a plain value the caller has already clamped.
  virtual void set_param(uint32_t index, float value) noexcept = 0;
  /// Clears all signal history, as after a transport jump.
  virtual void reset() noexcept = 0;
  /// Reports the engine's meters; an engine without meters reports nothing.
  virtual void meters(MeterReport& report) noexcept { (void)report; }
};

}  // namespace orvane::bridge
