#pragma once
// The stateful crusher for one or two channels: smoothed controls updated on a 32-sample
// control tick, per-sample gain and mix ramps, the level detectors behind auto gain, the
// three stereo modes and the dry/wet mix. It runs on the audio thread: nothing here
// allocates, locks or waits.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "marl/dsp/crush.h"
#include "marl/dsp/crush_kernel.h"

namespace marl::dsp {

/// Samples between two control ticks.
inline constexpr uint32_t CONTROL_BLOCK = 32;
/// The most samples one kernel call takes while no detector runs.
inline constexpr uint32_t LONG_RUN = 256;
/// The smallest level the detectors normalise by, so silence is not blown up to full scale.
inline constexpr float DETECT_FLOOR = 0.005f;
/// The largest magnitude the detectors follow: 2^6, 36 dB over full scale. Float mixes run
/// hot by 10 to 20 dB and are still followed exactly; beyond 36 dB no real signal goes, and
/// a host's stray 1e30 or infinity then costs what one sample at this level costs (the range
/// needs under two decay times to close back to full scale) instead of seconds or for good.
inline constexpr float DETECT_CEILING = 64.0f;

/// A sample as the detectors see it: NaN as silence, everything else within ±DETECT_CEILING.
/// Written without a branch (a NaN fails both comparisons and then the last test), so that
/// the passes over a block vectorise.
inline float detector_input(float x) noexcept {
  const float clamped = x < -DETECT_CEILING ? -DETECT_CEILING : (x > DETECT_CEILING ? DETECT_CEILING : x);
  return x == x ? clamped : 0.0f;
}

/// How a stereo pair is crushed.
enum class StereoMode : uint8_t { Mono = 0, Separate = 1, Linked = 2 };
/// What the auto gain follows.
enum class DetectMode : uint8_t { Peak = 0, Range = 1 };

/// The centre and drive the range detector gives one sample.
struct RangeDrive {
  /// Midpoint of the tracked range; the sample is crushed about it.
  float centre;
  /// 1 / half the range.
  float drive;
};

/// One channel's level detector: a peak envelope and a decaying high/low range.
struct Detector {
  /// One-pole coefficient of the rising envelope.
  float attack = 0.0f;
  /// Per-sample factor of the falling envelope.
  float release = 0.0f;
  /// Peak envelope.
  float envelope = 0.0f;
  /// Top of the tracked range.
  float high = 0.0f;
  /// Bottom of the tracked range.
  float low = 0.0f;
  /// How fast the range closes towards its middle; always equal to `release`.
  float range_coefficient = 0.0f;

  /// Follows the magnitudes `a` (from `detector_input`) and leaves in `drive` the drive that
  /// normalises each by the envelope.
  void peak_drive(const float* a, float* drive, uint32_t n) noexcept;
  /// Tracks the range of samples `top` and `bottom` (from `detector_input`; the same array,
  /// or the larger and the smaller of a linked pair) and leaves each sample's centre and drive.
  void range_drive(const float* top, const float* bottom, float* centre, float* drive, uint32_t n) noexcept;
  /// `range_drive` for two detectors each following its own samples, worked side by side;
  /// lanes [0, n) of `centre` and `drive` get the first's, [n, 2n) the second's.
  static void range_drive_two(Detector& first, Detector& second, const float* first_seen, const float* second_seen,
                              float* centre, float* drive, uint32_t n) noexcept;
};

/// The per-sample straight line of one control block: sample t (1..32) gets base + step · t.
struct Ramp {
  /// The value before the block.
  float base = 1.0f;
  /// Change per sample.
  float step = 0.0f;

  /// The value at block position t.
  float at(uint32_t t) const noexcept { return base + step * static_cast<float>(t); }
};

/// A control that glides towards its target once per tick.
struct Smoothed {
  /// The value in use.
  float current = 0.0f;
  /// Where the control is heading.
  float target = 0.0f;
  /// Fraction of the remaining distance covered per tick.
  float coefficient = 0.0f;

  /// Moves `current` one tick towards `target`, snapping when close.
  void update() noexcept;
  /// True when `update` would leave `current` as it is, bit for bit.
  bool still() const noexcept;
};

/// The crusher's processor; the engine writes the targets and the plain fields directly.
struct Chain {
  /// Index 0 for the first (left or only) channel, 1 for the second.
  std::array<Detector, 2> detectors{};
  /// Drive ramp of the current control block.
  Ramp gain_ramp{};
  /// Wet share ramp of the current control block.
  Ramp mix_ramp{};
  float sample_rate;
  /// Linear drive.
  Smoothed gain;
  /// Base-10 logarithm of the curve exponent.
  Smoothed gamma_knob;
  Smoothed bits;
  /// Step smoothing 0..1.
  Smoothed smoothing;
  /// Wet share 0..1.
  Smoothed mix;
  /// Detector decay in seconds, as requested.
  float decay = 0.115f;
  /// The decay the release coefficients were computed for; NaN forces a recomputation.
  float decay_applied = 0.115f;
  /// The quantiser in use, rebuilt at every tick.
  Prepared prepared{};
  /// Stereo handling of a channel pair.
  StereoMode stereo = StereoMode::Linked;
  /// Drive from the detector instead of `gain`.
  bool auto_gain = false;
  /// Copied into `prepared` at each tick.
  bool symmetric = false;
  /// What the auto gain follows.
  DetectMode detect = DetectMode::Range;
  /// The vector quantiser this CPU runs.
  CrushKernel kernel;
  /// The curve and grids `tick` last derived, with the control values they came from: a
  /// settled control derives nothing again (NaN never matches, so it forces a derivation).
  float derived_gamma_knob = std::numeric_limits<float>::quiet_NaN();
  float derived_gamma = 1.0f;
  float derived_bits = std::numeric_limits<float>::quiet_NaN();
  BitGrid derived_grid{};

  /// A chain in its initial state for `sample_rate`.
  explicit Chain(float sample_rate, CrushKernel kernel = best_crush_kernel()) noexcept;

  /// Jumps every control to its target and clears the detectors.
  void reset() noexcept;
  /// The control-rate update, due before every 32-sample block.
  void tick() noexcept;
  /// True when ticks would change nothing the samples see until the controls next change:
  /// every control still, no glide under way, the decay applied and no detector running.
  /// Then a run may go on past the grid points without ticking, with the same output.
  bool settled() const noexcept;
  /// Processes one channel in place; sample i sits at block position `position` + i + 1.
  void run_one(std::span<float> samples, uint32_t position) noexcept;
  /// Processes a channel pair in place over the shorter of the two lengths.
  void run_two(std::span<float> left, std::span<float> right, uint32_t position) noexcept;

 private:
  void run_one_block(float* x, uint32_t n, uint32_t position) noexcept;
  void run_two_block(float* left, float* right, uint32_t n, uint32_t position) noexcept;
  uint32_t run_length() const noexcept;
  bool follow_two(const float* left, const float* right, const float* mid, uint32_t n, float* drive,
                  float* centre) noexcept;
};

}  // namespace marl::dsp
