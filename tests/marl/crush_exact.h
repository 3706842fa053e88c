#pragma once
// The quantiser's formulas evaluated in double precision: the yardstick for how far a float
// evaluation may stray. Double carries 29 more bits than float, but written literally
// (v = (sign · w + 1) / 2, later 2q − 1) even double cancels every digit of a w below 1e-16,
// which a curve of 0.1 reaches at |x| < 0.025. So `crush` works the asymmetric grid about
// its middle, which is the same arithmetic rearranged, and `crush_literal` keeps the
// literal form to show that the two agree wherever the literal one can be trusted.

#include <algorithm>
#include <cmath>

#include "marl/dsp/crush.h"

namespace marl::dsp::exact {

// Position `f` of a step shaped between its ramp, smoothstep and jump by the hardness.
inline double shaped(double linear, double smooth, double jump, double hardness) {
  return hardness < 0.5 ? linear + (smooth - linear) * (2.0 * hardness) : smooth + (jump - smooth) * (2.0 * hardness - 1.0);
}

inline double soft_step(double v, double levels, double hardness) {
  const double y = v * levels;
  const double n = std::floor(y);
  const double f = y - n;
  return (n + shaped(f, f * f * (3.0 - 2.0 * f), f >= 0.5 ? 1.0 : 0.0, hardness)) / levels;
}

/// The formulas as written, in double.
inline double crush_literal(const Prepared& p, double x, double drive) {
  if (x == 0.0 || std::isnan(x)) return 0.0;
  const double sign = x > 0.0 ? 1.0 : -1.0;
  const double d = std::max(drive, static_cast<double>(MIN_DRIVE));
  const double w = std::pow(std::min(std::fabs(x) * d, 1.0), 1.0 / static_cast<double>(p.gamma));
  const double v = p.symmetric ? w : (sign * w + 1.0) * 0.5;
  double q = soft_step(v, p.levels_lo, p.hardness);
  if (p.frac != 0.0f) q += p.frac * (soft_step(v, p.levels_hi, p.hardness) - q);
  if (!p.symmetric) {
    const double edge = BLEND_EDGE;
    if (w < edge) q = q * (w / edge) + v * (1.0 - w / edge);
    q = (2.0 * q - 1.0) * sign;
  }
  return sign / d * std::pow(std::max(q, 0.0), static_cast<double>(p.gamma));
}

// |2q − 1| on the asymmetric grid for a sample of magnitude w, with the grid position
// y = v · L written as L/2 + e (e = w · L/2, moved by `shift` steps); the step's middle
// part f − 0.5 = e − m needs no rounding against 0.5.
inline double centred_step(double w, double levels, double hardness, double shift) {
  const double e = std::clamp(w * levels / 2.0 + shift, 0.0, levels / 2.0);
  const double m = std::floor(e + 0.5);
  const double g = e - m;
  return 2.0 * (m + shaped(g, g * (1.5 - 2.0 * g * g), g >= 0.0 ? 0.5 : -0.5, hardness)) / levels;
}

/// `Prepared::crush` in double; `shift` moves the grid position by that many steps before
/// quantising (the symmetric grid by its own steps, the asymmetric one away from zero),
/// which gives the outputs one step either side of the true one.
inline double crush(const Prepared& p, double x, double drive, double shift = 0.0) {
  if (x == 0.0 || std::isnan(x)) return 0.0;
  const double d = std::max(drive, static_cast<double>(MIN_DRIVE));
  const double u = std::min(std::fabs(x) * d, 1.0);
  const double w = std::pow(u, 1.0 / static_cast<double>(p.gamma));
  double magnitude;
  if (p.symmetric) {
    const double v = std::clamp(w + shift / p.levels_lo, 0.0, 1.0);
    double q = soft_step(v, p.levels_lo, p.hardness);
    if (p.frac != 0.0f) q += p.frac * (soft_step(v, p.levels_hi, p.hardness) - q);
    magnitude = std::pow(q, static_cast<double>(p.gamma));
  } else {
    // (2q − 1) · sign, q blended with v = (sign · w + 1) / 2 near zero, is
    // r · |2Q − 1| + (1 − r) · w for the grid value Q and r = w / edge.
    const double hi_shift = shift * p.levels_hi / p.levels_lo;
    double c = centred_step(w, p.levels_lo, p.hardness, shift);
    if (p.frac != 0.0f) c += p.frac * (centred_step(w, p.levels_hi, p.hardness, hi_shift) - c);
    const double edge = BLEND_EDGE;
    const double r = w < edge ? w / edge : 1.0;
    magnitude = std::pow(r * c + (1.0 - r) * w, static_cast<double>(p.gamma));
  }
  return std::copysign(magnitude / d, x);
}

/// How far a float evaluation may land from `crush(p, x, drive)`: the distance to the
/// output one quantiser step (of the coarser grid) away on either side, plus a few float
/// roundings of the output.
inline double one_step(const Prepared& p, double x, double drive) {
  const double here = crush(p, x, drive);
  const double down = std::fabs(crush(p, x, drive, -1.0) - here);
  const double up = std::fabs(crush(p, x, drive, 1.0) - here);
  return std::max(down, up) + 1e-6 * std::max(1.0, std::fabs(here));
}

}  // namespace marl::dsp::exact
