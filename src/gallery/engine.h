#pragma once
// The gallery's sound: a gain (Gain plus Trim, in dB) with Bypass and Mute, then a Level
// factor, with meter taps on either side of Level, so the framework's meter path and its
// level match have something to read.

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
  /// Meter 0: the last block's output peaks, left and right; meter 1: the peaks before Level.
  void meters(orvane::bridge::MeterReport& report) noexcept override;

  /// The gain the glide is heading for, as a factor.
  float target() const noexcept;

 private:
  float glide_;
  float gain_db_ = 0.0f;
  float trim_db_ = 0.0f;
  bool bypass_ = false;
  bool mute_ = false;
  float level_ = 1.0f;
  float current_ = 1.0f;
  float current_level_ = 1.0f;
  float peaks_[2] = {0.0f, 0.0f};
  float before_level_[2] = {0.0f, 0.0f};
};

}  // namespace gallery
