#pragma once
// The gallery's sound: a gain (Gain plus Trim, in dB) with Bypass and Mute, and a meter tap
// on the output's peaks, so the framework's meter path has something to read.

#include <cstdint>

#include "bridge/engine.h"

namespace gallery {

/// A stereo gain with a peak meter.
class GalleryEngine final : public orvane::bridge::Engine {
 public:
  explicit GalleryEngine(float sample_rate) noexcept;
  /// Applies the gain to every channel in place, gliding to a new gain within ~10 ms.
  void process(float* const* channels, uint32_t count, uint32_t frames) noexcept override;
  void set_param(uint32_t index, float value) noexcept override;
  void reset() noexcept override;
  /// Meter 0: the last block's output peaks, left and right.
  void meters(orvane::bridge::MeterReport& report) noexcept override;

  /// The gain the glide is heading for, as a factor.
  float target() const noexcept;

 private:
  float glide_;
  float gain_db_ = 0.0f;
  float trim_db_ = 0.0f;
  bool bypass_ = false;
  bool mute_ = false;
  float current_ = 1.0f;
  float peaks_[2] = {0.0f, 0.0f};
};

}  // namespace gallery
