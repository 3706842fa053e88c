#pragma once
// The crusher's per-sample quantiser: the signal is driven into a grid of 2^bits − 1
// levels through a gamma curve, with soft steps, and scaled back by the drive. The editor
// draws its transfer curve with the same function, so it holds no state at all.

#include <cstdint>

namespace marl::dsp {

/// The smallest drive the quantiser uses, so that scaling back by 1/drive stays finite.
inline constexpr float MIN_DRIVE = 0.000001f;
/// Below this grid position the asymmetric grid fades into the unquantised signal.
inline constexpr float BLEND_EDGE = 0.05f;

/// The knob-level description of a quantiser, as the crush view and the chain know it.
struct CrushSettings {
  /// Linear gain into the quantiser; the caller passes it to `crush` per sample.
  float drive = 1.0f;
  /// Curve exponent, 1 for a straight curve.
  float gamma = 1.0f;
  /// Bit depth; fractional depths crossfade between the neighbouring grids.
  float bits = 4.0f;
  /// 0 rounds to the nearest level, 0.5 uses smoothstep steps, 1 passes through.
  float smoothing = 0.0f;
  /// Grid symmetric about zero instead of spanning −1..1.
  bool symmetric = false;
};

/// The two neighbouring integer grids of a fractional bit depth.
struct BitGrid {
  /// 2^floor(bits) − 1.
  float levels_lo = 15.0f;
  /// 2^ceil(bits) − 1.
  float levels_hi = 15.0f;
  /// How far the depth lies from `levels_lo` towards `levels_hi`.
  float frac = 0.0f;
};

/// The grids for `bits`, clamped to 1..16 (NaN counts as 1 bit).
BitGrid bit_grid(float bits) noexcept;

/// `value` pulled into lo..hi, NaN giving lo, so no later integer conversion can see NaN.
inline float clamp_finite(float value, float lo, float hi) noexcept {
  const float raised = value > lo ? value : lo;
  return raised < hi ? raised : hi;
}

/// Quantiser parameters derived once per control tick, so `crush` does no derivation.
struct Prepared {
  /// Curve exponent, 0.1..10.
  float gamma = 1.0f;
  /// 1 / `gamma`, the exponent on the way into the grid.
  float inv_gamma = 1.0f;
  /// Level count of the lower integer bit depth.
  float levels_lo = 15.0f;
  /// Level count of the upper integer bit depth.
  float levels_hi = 15.0f;
  /// Crossfade weight of the upper grid.
  float frac = 0.0f;
  /// 1 − smoothing: 1 rounds, 0.5 smoothsteps, 0 passes through.
  float hardness = 1.0f;
  /// Grid symmetric about zero instead of spanning −1..1.
  bool symmetric = false;

  /// The initial quantiser of a chain: 4 bits, straight curve, hard steps, asymmetric.
  Prepared() = default;
  /// Clamps and derives from knob-level settings (the drive is not used here).
  explicit Prepared(const CrushSettings& settings) noexcept;

  /// One sample through the quantiser at `drive`; 0 for 0 and NaN.
  float crush(float x, float drive) const noexcept;
};

}  // namespace marl::dsp
