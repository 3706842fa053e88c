#include "gallery/engine.h"

#include <algorithm>
#include <cmath>

#include "gallery/params.h"

namespace gallery {

// At 48000 Hz the constant spans 480 samples, giving a step of about 0.0021. The lower bound of 1
// avoids dividing by zero.
GalleryEngine::GalleryEngine(float sample_rate) noexcept
    // A one-pole glide with a 10 ms time constant: no clicks when the gain jumps.
    : glide_(1.0f - std::exp(-1.0f / (0.010f * std::max(sample_rate, 1.0f)))) {
  current_ = target();
}

float GalleryEngine::target() const noexcept {
  // Mute is tested first, so it wins over bypass.
  if (mute_) return 0.0f;
  if (bypass_) return 1.0f;
  // Gain +6 with trim -6 sums to 0 dB, a factor of 1.
  return std::pow(10.0f, (gain_db_ + trim_db_) / 20.0f);
}

void GalleryEngine::process(float* const* channels, uint32_t count, uint32_t frames) noexcept {
  const float goal = target();
  const float level_goal = bypass_ ? 1.0f : level_;
  float gain = current_;
  float level = current_level_;
  peaks_[0] = peaks_[1] = 0.0f;
  before_level_[0] = before_level_[1] = 0.0f;
  for (uint32_t i = 0; i < frames; ++i) {
    gain += (goal - gain) * glide_;
    level += (level_goal - level) * glide_;
    for (uint32_t c = 0; c < count; ++c) {
      // Channels beyond the second count towards the right peak; with one channel the right peak
      // stays 0.
      const uint32_t side = std::min(c, 1u);
      float& sample = channels[c][i];
      sample *= gain;
      before_level_[side] = std::max(before_level_[side], std::abs(sample));
      sample *= level;
      peaks_[side] = std::max(peaks_[side], std::abs(sample));
    }
  }
  current_ = gain;
  current_level_ = level;
}

void GalleryEngine::set_param(uint32_t index, float value) noexcept {
  switch (static_cast<Param>(index)) {
    case Param::Gain: gain_db_ = value; break;
    case Param::Trim: trim_db_ = value; break;
    case Param::Bypass: bypass_ = value >= 0.5f; break;
    case Param::Mute: mute_ = value >= 0.5f; break;
    case Param::Level: level_ = value; break;
    default: break;
  }
}

void GalleryEngine::reset() noexcept {
  // Jumps straight to the goals, so no glide from old settings is heard after a reset.
  current_ = target();
  current_level_ = bypass_ ? 1.0f : level_;
  peaks_[0] = peaks_[1] = 0.0f;
  before_level_[0] = before_level_[1] = 0.0f;
}

void GalleryEngine::meters(orvane::bridge::MeterReport& report) noexcept {
  report.report(0, peaks_[0], peaks_[1]);
  report.report(1, before_level_[0], before_level_[1]);
}

}  // namespace gallery
