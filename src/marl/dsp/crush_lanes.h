#pragma once
// The body of the vector kernels, written once over an operations type `V` and compiled
// once per instruction set. A kernel file includes this AFTER selecting its target and
// instantiates it with a `V` from an anonymous namespace, so every instantiation stays
// local to its file and no code for a newer CPU can leak into the baseline path.
//
// `V` provides: `Vec`, `WIDTH`, `set1`, `load`, `store`, `add`, `sub`, `mul`, `div`,
// `min`/`max` (with the x86 rule: the second operand when the comparison fails),
// `floor_positive`, `abs`, `sign_bit`, `flip_sign`, `bit_and`, `bit_or`, `select`,
// `lt`, `gt`, `ge`, `lane_bits` (one bit per lane of a mask) and `pow`.
//
// Every operation follows `Prepared::crush` in the same order, so the two agree bit for
// bit except for the power function. Two places turn its last-bit differences into audible
// ones, and lanes there are recomputed with the scalar function:
// - near the rounding edge of a hard step, where one ulp can move a sample a whole step;
// - on the asymmetric grid close to zero, where 2q − 1 cancels: an ulp of q near 0.5 is
//   then a large relative error, which a curve below 1 magnifies further.

#include <cstdint>

#include "marl/dsp/crush.h"

namespace marl::dsp::lanes {

// How close to the f = 0.5 edge a lane may be before the scalar function decides it: a
// couple of ulps of the power function, carried through v · levels, stay below this.
inline constexpr float EDGE_REACH = 1.0f / 1048576.0f;

// What an ulp-level difference of the power function can do to 2q − 1 (a few ulps of
// 0.5), and the output error a lane may risk from it before it goes the scalar way.
inline constexpr float CANCEL_ERROR = 4.0f / 16777216.0f;
inline constexpr float RISK = 0.000002f;

template <class V>
struct Step {
  typename V::Vec levels;
  typename V::Vec reach;
};

// Per-call constants of the quantiser, splatted once.
template <class V>
struct Constants {
  using Vec = typename V::Vec;
  Vec inv_gamma, gamma, frac, hardness_term, half, one, two, three, zero, min_drive, blend_edge;
  // The output error per unit of z = max(2q − 1, 0) is about gamma · CANCEL_ERROR · |y| / z.
  Vec cancel_risk;
  Step<V> lo, hi;
  bool straight;     // gamma 1: both powers return their input exactly, so skip them
  bool soft_blend;   // hardness < 0.5: blend f towards the smoothstep
  bool hard_edge;    // hardness > 0.5: the step jumps at f = 0.5 (a risk only with powers)
  bool crossfade;    // a fractional depth

  explicit Constants(const Prepared& p)
      : inv_gamma(V::set1(p.inv_gamma)),
        gamma(V::set1(p.gamma)),
        frac(V::set1(p.frac)),
        hardness_term(V::set1(p.hardness < 0.5f ? 2.0f * p.hardness : 2.0f * p.hardness - 1.0f)),
        half(V::set1(0.5f)),
        one(V::set1(1.0f)),
        two(V::set1(2.0f)),
        three(V::set1(3.0f)),
        zero(V::set1(0.0f)),
        min_drive(V::set1(MIN_DRIVE)),
        blend_edge(V::set1(BLEND_EDGE)),
        cancel_risk(V::set1(p.gamma * CANCEL_ERROR / RISK)),
        lo{V::set1(p.levels_lo), V::set1(p.levels_lo * EDGE_REACH)},
        hi{V::set1(p.levels_hi), V::set1(p.levels_hi * EDGE_REACH)},
        straight(p.gamma == 1.0f && p.inv_gamma == 1.0f),
        soft_blend(p.hardness < 0.5f),
        hard_edge(p.hardness > 0.5f && !straight),
        crossfade(p.frac != 0.0f) {}
};

// The soft step on one grid; `at_risk` collects lanes within reach of a hard edge.
template <class V>
inline typename V::Vec soft_step(const Constants<V>& k, const Step<V>& step, typename V::Vec v,
                                 typename V::Vec& at_risk) {
  using Vec = typename V::Vec;
  const Vec y = V::mul(v, step.levels);
  const Vec n = V::floor_positive(y);
  const Vec f = V::sub(y, n);
  const Vec p = V::mul(V::mul(f, f), V::sub(k.three, V::mul(k.two, f)));
  Vec shaped;
  if (k.soft_blend) {
    shaped = V::add(f, V::mul(V::sub(p, f), k.hardness_term));
  } else {
    const Vec s = V::bit_and(V::ge(f, k.half), k.one);
    shaped = V::add(p, V::mul(V::sub(s, p), k.hardness_term));
    if (k.hard_edge) {
      at_risk = V::bit_or(at_risk, V::lt(V::abs(V::sub(f, k.half)), step.reach));
    }
  }
  return V::div(V::add(n, shaped), step.levels);
}

// One vector of lanes; `count` of them are real (the rest is padding).
template <class V>
inline void crush_vector(const Prepared& p, const Constants<V>& k, const float* x_in,
                         const float* drive_in, const float* centre_in, float* out,
                         uint32_t count) {
  using Vec = typename V::Vec;
  const Vec centre = centre_in ? V::load(centre_in) : k.zero;
  const Vec x = centre_in ? V::sub(V::load(x_in), centre) : V::load(x_in);
  const Vec drive = V::load(drive_in);

  // Step 1: zero and NaN give zero; everything else has a sign of ±1.
  const Vec a = V::abs(x);
  const Vec live = V::gt(a, k.zero);
  const Vec sign_bit = V::sign_bit(x);
  const Vec d = V::max(drive, k.min_drive);

  // Step 2: onto the grid through the curve.
  const Vec driven = V::mul(a, d);
  const Vec u = V::min(driven, k.one);
  const Vec w = k.straight ? u : V::pow(u, k.inv_gamma);
  const Vec v = p.symmetric ? w : V::mul(V::add(V::flip_sign(w, sign_bit), k.one), k.half);

  // Step 3: quantise, crossfading fractional depths.
  Vec at_risk = k.zero;
  Vec q = soft_step(k, k.lo, v, at_risk);
  if (k.crossfade) q = V::add(q, V::mul(k.frac, V::sub(soft_step(k, k.hi, v, at_risk), q)));

  // Step 4: the asymmetric grid fades into the plain signal near zero and maps back to ±.
  if (!p.symmetric) {
    const Vec r = V::div(w, k.blend_edge);
    const Vec blended = V::add(V::mul(q, r), V::mul(v, V::sub(k.one, r)));
    q = V::select(V::lt(w, k.blend_edge), blended, q);
    q = V::flip_sign(V::sub(V::mul(k.two, q), k.one), sign_bit);
  }

  // Step 5: back through the curve and the drive.
  const Vec scale = V::div(V::flip_sign(k.one, sign_bit), d);
  const Vec z = V::max(q, k.zero);
  Vec y = V::bit_and(live, V::mul(scale, k.straight ? z : V::pow(z, k.gamma)));
  if (!p.symmetric && !k.straight) at_risk = V::bit_or(at_risk, V::gt(V::mul(k.cancel_risk, V::abs(y)), z));
  if (centre_in) y = V::add(y, centre);
  V::store(out, y);

  // Step 6: lanes at risk take the scalar result.
  uint32_t risky = V::lane_bits(V::bit_and(at_risk, live));
  if (risky == 0) return;
  alignas(32) float xs[V::WIDTH];
  V::store(xs, x);
  for (; risky != 0; risky &= risky - 1) {
    const auto i = static_cast<uint32_t>(__builtin_ctz(risky));
    if (i >= count) break;
    const float scalar = p.crush(xs[i], drive_in[i]);
    out[i] = centre_in ? scalar + centre_in[i] : scalar;
  }
}

template <class V>
inline void crush_lanes(const Prepared& p, const float* x, const float* drive, const float* centre,
                        float* out, uint32_t n) {
  constexpr uint32_t W = V::WIDTH;
  const Constants<V> k(p);
  uint32_t i = 0;
  for (; i + W <= n; i += W) {
    crush_vector<V>(p, k, x + i, drive + i, centre ? centre + i : nullptr, out + i, W);
  }
  if (i == n) return;

  // The tail runs through a padded vector; zero lanes cost nothing and give zero.
  alignas(32) float tx[W] = {};
  alignas(32) float td[W] = {};
  alignas(32) float tc[W] = {};
  alignas(32) float to[W];
  const uint32_t rest = n - i;
  for (uint32_t j = 0; j < rest; ++j) {
    tx[j] = x[i + j];
    td[j] = drive[i + j];
    if (centre) tc[j] = centre[i + j];
  }
  crush_vector<V>(p, k, tx, td, centre ? tc : nullptr, to, rest);
  for (uint32_t j = 0; j < rest; ++j) out[i + j] = to[j];
}

}  // namespace marl::dsp::lanes
