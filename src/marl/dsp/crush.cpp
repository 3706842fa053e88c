#include "marl/dsp/crush.h"

#include <cmath>

namespace marl::dsp {
namespace {

// Position v on a grid of `levels` steps, each step shaped by the hardness.
float soft_step(float v, float levels, float hardness) {
  const float y = v * levels;
  const float n = std::floor(y);
  const float f = y - n;
  const float p = f * f * (3.0f - 2.0f * f);
  float shaped;
  if (hardness < 0.5f) {
    shaped = f + (p - f) * (2.0f * hardness);
  } else {
    const float s = f >= 0.5f ? 1.0f : 0.0f;
    shaped = p + (s - p) * (2.0f * hardness - 1.0f);
  }
  return (n + shaped) / levels;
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
float Prepared::crush(float x, float drive) const noexcept {
  if (x == 0.0f || std::isnan(x)) return 0.0f;
  const float sign = x > 0.0f ? 1.0f : -1.0f;
  const float d = drive > MIN_DRIVE ? drive : MIN_DRIVE;

  // Anything driven past full scale clips to the top of the grid.
  const float driven = std::fabs(x) * d;
  const float u = driven < 1.0f ? driven : 1.0f;
  const float w = std::pow(u, inv_gamma);
  const float v = symmetric ? w : (sign * w + 1.0f) * 0.5f;

  float q = soft_step(v, levels_lo, hardness);
  if (frac != 0.0f) q = q + frac * (soft_step(v, levels_hi, hardness) - q);

  if (!symmetric) {
    // Zero is no level of this grid, so near zero the steps fade into the plain signal.
    if (w < BLEND_EDGE) {
      const float r = w / BLEND_EDGE;
      q = q * r + v * (1.0f - r);
    }
    q = (2.0f * q - 1.0f) * sign;
  }
  return (sign / d) * std::pow(q > 0.0f ? q : 0.0f, gamma);
}

}  // namespace marl::dsp
