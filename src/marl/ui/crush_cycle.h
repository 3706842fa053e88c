#pragma once
// One cycle of a sine test signal before and after the crusher, for the editor's display.
// The wet values come from the very quantiser the audio path runs, so the picture cannot
// drift from the sound.

#include <array>
#include <cstdint>
#include <vector>

namespace marl::ui {

/// The parameter values that shape the crush display, as the parameters store them.
struct CycleSettings {
  /// Gain into the quantiser in dB; ignored with auto gain on.
  float gain_db = 0.0f;
  /// Base-10 logarithm of the curve exponent.
  float gamma_knob = 0.0f;
  /// Bit depth; fractional depths allowed.
  float bit_depth = 4.0f;
  /// Step smoothing in percent, 0..100.
  float smoothing = 0.0f;
  /// Wet share in percent, 0..100.
  float mix = 100.0f;
  /// The detector normalises the signal instead of the gain.
  bool auto_gain = false;
  /// Quantiser grid symmetric about zero.
  bool symmetric = false;
};

/// Amplitude of the test sine without auto gain: 3 dB below full scale.
inline constexpr float TEST_AMPLITUDE = 0.7079458f;

/// Lane 0 of a point is the dry value, lane 1 the wet one; the sine spans −1..1.
using CyclePoint = std::array<float, 2>;

/// `n` evenly spaced samples of one sine cycle, dry and crushed by `settings`.
std::vector<CyclePoint> crush_cycle(const CycleSettings& settings, uint32_t n);

}  // namespace marl::ui
