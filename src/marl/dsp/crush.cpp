#include "marl/dsp/crush.h"

#include <cmath>

namespace marl::dsp {
namespace {

// A step's shape between its linear ramp, its smoothstep and its hard jump, by the
// hardness: 1 jumps, 0.5 smoothsteps, 0 stays linear.
float shape(float linear, float smooth, float jump, float hardness) {
  if (hardness < 0.5f) return linear + (smooth - linear) * (2.0f * hardness);
  return smooth + (jump - smooth) * (2.0f * hardness - 1.0f);
}

// The symmetric grid: levels 0, 1/L .. 1. Returns q / w for the grid value q, so that q^gamma
// can be formed as u · (q / w)^gamma: near zero q itself underflows at a curve far below 1.
float symmetric_ratio(float w, float levels, float hardness) {
  const float y = w * levels;
  const float n = std::floor(y);
  const float f = y - n;
  const bool up = f >= 0.5f;
  // On the first step q / w is shape(f) / f, divided through so that a tiny f stays exact.
  if (n == 0.0f) return shape(1.0f, f * (3.0f - 2.0f * f), up ? 1.0f / f : 0.0f, hardness);
  const float p = f * f * (3.0f - 2.0f * f);
  return (n + shape(f, p, up ? 1.0f : 0.0f, hardness)) / y;
}

// The asymmetric grid spans −1..1 with no level at zero, so it is counted from its middle:
// for a magnitude w the result is |2q − 1| of the grid value q, found without forming
// q ≈ 0.5 first (which would cancel every digit of a small w). Positions within a step are
// measured from its middle, g in −0.5..0.5, so a sample a hair off the middle keeps its side.
float centred_step(float w, float half_levels, float hardness) {
  const float e = w * half_levels;
  const float m = std::floor(e + 0.5f);
  const float g = e - m;
  const float p = g * (1.5f - 2.0f * g * g);
  return (m + shape(g, p, g >= 0.0f ? 0.5f : -0.5f, hardness)) / half_levels;
}

}  // namespace

BitGrid bit_grid(float bits) noexcept {
  const float b = clamp_finite(bits, 1.0f, 16.0f);
  const float lo = std::floor(b);
  const float hi = std::ceil(b);
  // All-ones masks, so 1 bit is one step and 16 bits are 65535, exactly.
  const auto levels = [](float depth) {
    return static_cast<float>((1u << static_cast<uint32_t>(depth)) - 1u);
  };
  return {levels(lo), levels(hi), b - lo};
}

Prepared::Prepared(const CrushSettings& settings) noexcept {
  gamma = clamp_finite(settings.gamma, 0.1f, 10.0f);
  inv_gamma = 1.0f / gamma;
  const BitGrid grid = bit_grid(settings.bits);
  levels_lo = grid.levels_lo;
  levels_hi = grid.levels_hi;
  frac = grid.frac;
  hardness = 1.0f - clamp_finite(settings.smoothing, 0.0f, 1.0f);
  symmetric = settings.symmetric;
}

// The vector kernels repeat these operations in this order, so that apart from the power
// function they agree with this function bit for bit; keep the two in step.
//
// The arithmetic is arranged so that float rounding and range never decide much: the
// asymmetric grid is worked about its middle, and near zero the output is u · ratio^gamma,
// which equals (w · ratio)^gamma but does not underflow where w = u^(1/gamma) does.
float Prepared::crush(float x, float drive) const noexcept {
  if (x == 0.0f || std::isnan(x)) return 0.0f;
  const float d = drive > MIN_DRIVE ? drive : MIN_DRIVE;

  // Anything driven past full scale clips to the top of the grid.
  const float driven = std::fabs(x) * d;
  const float u = driven < 1.0f ? driven : 1.0f;
  const float w = std::pow(u, inv_gamma);

  float magnitude;
  if (symmetric) {
    float ratio = symmetric_ratio(w, levels_lo, hardness);
    if (frac != 0.0f) ratio = ratio + frac * (symmetric_ratio(w, levels_hi, hardness) - ratio);
    magnitude = u * std::pow(ratio, gamma);
  } else {
    float c = centred_step(w, 0.5f * levels_lo, hardness);
    if (frac != 0.0f) c = c + frac * (centred_step(w, 0.5f * levels_hi, hardness) - c);
    if (w < BLEND_EDGE) {
      // Zero is no level of this grid, so near zero the steps fade into the plain signal.
      const float r = w / BLEND_EDGE;
      magnitude = u * std::pow(c / BLEND_EDGE + (1.0f - r), gamma);
    } else {
      magnitude = std::pow(c, gamma);
    }
  }
  return std::copysign(magnitude / d, x);
}

}  // namespace marl::dsp
