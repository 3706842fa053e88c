#pragma once
// The body of the vector kernels, written once over an operations type `V` and compiled
// once per instruction set. A kernel file includes this AFTER selecting its target and
// instantiates it with a `V` from an anonymous namespace, so every instantiation stays
// local to its file and no code for a newer CPU can leak into the baseline path.
//
// `V` provides: `Vec`, `Mask`, `WIDTH`, `set1`, `load`, `store`, `add`, `sub`, `mul`, `div`,
// `min`/`max` (with the x86 rule: the second operand when the comparison fails), `floor`,
// `abs`, `sign_bit`, `flip_sign`, `select`, `eq`, `lt`, `gt`, `ge`, and for the power function
// `split_exponent` (x = m · 2^e with m in [√½, √2)) and `exp2_int` (2^k for an integral k).
//
// Every operation follows `Prepared::crush` in the same order, so the two agree bit for bit
// except for the power function; that one is our own (below), because the library's
// correctly rounded one cost more than the rest of the quantiser together.

#include <cstdint>

#include "marl/dsp/crush.h"

namespace marl::dsp::lanes {

// The bit pattern of √½: subtracting it before taking the exponent field leaves a mantissa
// in [√½, √2), where the logarithm's series converges fastest.
inline constexpr int32_t SQRT_HALF_BITS = 0x3f3504f3;

// Taylor coefficients of 2 · atanh(t) / ln 2 = log2((1 + t) / (1 − t)); with |t| ≤ 0.172
// the first omitted term is below 2^-30 of the result.
inline constexpr float LOG2_C1 = 2.885390082f;
inline constexpr float LOG2_C3 = 0.961796694f;
inline constexpr float LOG2_C5 = 0.577078016f;
inline constexpr float LOG2_C7 = 0.412198583f;
inline constexpr float LOG2_C9 = 0.320598898f;
// Taylor coefficients of 2^f = e^(f ln 2) for |f| ≤ 0.5; the first omitted term is 5e-9.
inline constexpr float EXP2_C1 = 0.693147181f;
inline constexpr float EXP2_C2 = 0.240226507f;
inline constexpr float EXP2_C3 = 0.0555041087f;
inline constexpr float EXP2_C4 = 0.00961812911f;
inline constexpr float EXP2_C5 = 0.00133335581f;
inline constexpr float EXP2_C6 = 0.000154035304f;
inline constexpr float EXP2_C7 = 0.0000152527339f;

/// x^y for x ≥ 0 and a positive y, as 2^(y · log2 x); 0 for x below the smallest normal
/// float and where the result would be. Its error is tested against double precision.
template <class V>
inline typename V::Vec pow(typename V::Vec x, typename V::Vec y) {
  using Vec = typename V::Vec;
  // Step 1: log2 x = e + log2 m, the second through t = (m − 1) / (m + 1).
  Vec e;
  const Vec m = V::split_exponent(x, e);
  const Vec one = V::set1(1.0f);
  const Vec t = V::div(V::sub(m, one), V::add(m, one));
  const Vec t2 = V::mul(t, t);
  Vec series = V::add(V::set1(LOG2_C7), V::mul(t2, V::set1(LOG2_C9)));
  series = V::add(V::set1(LOG2_C5), V::mul(t2, series));
  series = V::add(V::set1(LOG2_C3), V::mul(t2, series));
  series = V::add(V::set1(LOG2_C1), V::mul(t2, series));
  const Vec z = V::mul(y, V::add(e, V::mul(t, series)));

  // Step 2: 2^z = 2^k · 2^f with k the nearest integer, so |f| ≤ 0.5.
  const Vec lowest = V::set1(-126.0f);
  const Vec k = V::floor(V::add(V::max(z, lowest), V::set1(0.5f)));
  const Vec f = V::sub(z, k);
  Vec p = V::add(V::set1(EXP2_C6), V::mul(f, V::set1(EXP2_C7)));
  p = V::add(V::set1(EXP2_C5), V::mul(f, p));
  p = V::add(V::set1(EXP2_C4), V::mul(f, p));
  p = V::add(V::set1(EXP2_C3), V::mul(f, p));
  p = V::add(V::set1(EXP2_C2), V::mul(f, p));
  p = V::add(V::set1(EXP2_C1), V::mul(f, p));
  p = V::add(one, V::mul(f, p));
  const Vec result = V::mul(p, V::exp2_int(k));

  // Step 3: zero (and flushed denormals) in, or a result below the normal range, gives 0.
  const Vec zero = V::set1(0.0f);
  const auto defined = V::ge(x, V::set1(1.17549435e-38f));
  return V::select(defined, V::select(V::lt(z, lowest), zero, result), zero);
}

template <class V>
inline void pow_lanes(const float* x, const float* y, float* out, uint32_t n) {
  for (uint32_t i = 0; i + V::WIDTH <= n; i += V::WIDTH) {
    V::store(out + i, pow<V>(V::load(x + i), V::load(y + i)));
  }
}

template <class V>
struct Grid {
  typename V::Vec levels;  // L on the symmetric grid, L / 2 on the asymmetric one
};

// Per-call constants of the quantiser, splatted once.
template <class V>
struct Constants {
  using Vec = typename V::Vec;
  Vec inv_gamma, gamma, frac, hardness_term, zero, half, neg_half, one, one_and_half, two, three, min_drive,
      blend_edge;
  Grid<V> lo, hi;
  bool straight;    // gamma 1: both powers return their input exactly, so skip them
  bool soft_blend;  // hardness < 0.5: blend the position towards the smoothstep
  bool crossfade;   // a fractional depth

  explicit Constants(const Prepared& p)
      : inv_gamma(V::set1(p.inv_gamma)),
        gamma(V::set1(p.gamma)),
        frac(V::set1(p.frac)),
        hardness_term(V::set1(p.hardness < 0.5f ? 2.0f * p.hardness : 2.0f * p.hardness - 1.0f)),
        zero(V::set1(0.0f)),
        half(V::set1(0.5f)),
        neg_half(V::set1(-0.5f)),
        one(V::set1(1.0f)),
        one_and_half(V::set1(1.5f)),
        two(V::set1(2.0f)),
        three(V::set1(3.0f)),
        min_drive(V::set1(MIN_DRIVE)),
        blend_edge(V::set1(BLEND_EDGE)),
        lo{V::set1(p.symmetric ? p.levels_lo : 0.5f * p.levels_lo)},
        hi{V::set1(p.symmetric ? p.levels_hi : 0.5f * p.levels_hi)},
        straight(p.gamma == 1.0f && p.inv_gamma == 1.0f),
        soft_blend(p.hardness < 0.5f),
        crossfade(p.frac != 0.0f) {}
};

// The step shapes and grids of crush.cpp, in the same order.
template <class V>
inline typename V::Vec shape(const Constants<V>& k, typename V::Vec linear, typename V::Vec smooth,
                             typename V::Vec jump) {
  if (k.soft_blend) return V::add(linear, V::mul(V::sub(smooth, linear), k.hardness_term));
  return V::add(smooth, V::mul(V::sub(jump, smooth), k.hardness_term));
}

template <class V>
inline typename V::Vec symmetric_ratio(const Constants<V>& k, const Grid<V>& grid, typename V::Vec w) {
  using Vec = typename V::Vec;
  const Vec y = V::mul(w, grid.levels);
  const Vec n = V::floor(y);
  const Vec f = V::sub(y, n);
  const auto up = V::ge(f, k.half);
  const Vec first = shape(k, k.one, V::mul(f, V::sub(k.three, V::mul(k.two, f))),
                          V::select(up, V::div(k.one, f), k.zero));
  const Vec p = V::mul(V::mul(f, f), V::sub(k.three, V::mul(k.two, f)));
  const Vec later = V::div(V::add(n, shape(k, f, p, V::select(up, k.one, k.zero))), y);
  return V::select(V::eq(n, k.zero), first, later);
}

template <class V>
inline typename V::Vec centred_step(const Constants<V>& k, const Grid<V>& grid, typename V::Vec w) {
  using Vec = typename V::Vec;
  const Vec e = V::mul(w, grid.levels);
  const Vec m = V::floor(V::add(e, k.half));
  const Vec g = V::sub(e, m);
  const Vec p = V::mul(g, V::sub(k.one_and_half, V::mul(V::mul(k.two, g), g)));
  const Vec jump = V::select(V::ge(g, k.zero), k.half, k.neg_half);
  return V::div(V::add(m, shape(k, g, p, jump)), grid.levels);
}

// One vector of lanes.
template <class V>
inline void crush_vector(const Prepared& p, const Constants<V>& k, const float* x_in,
                         const float* drive_in, const float* centre_in, float* out) {
  using Vec = typename V::Vec;
  const Vec centre = centre_in ? V::load(centre_in) : k.zero;
  const Vec x = centre_in ? V::sub(V::load(x_in), centre) : V::load(x_in);

  // Step 1: zero and NaN give zero; everything else keeps its sign.
  const Vec a = V::abs(x);
  const auto live = V::gt(a, k.zero);
  const Vec d = V::max(V::load(drive_in), k.min_drive);

  // Step 2: onto the grid through the curve.
  const Vec driven = V::mul(a, d);
  const Vec u = V::min(driven, k.one);
  const Vec w = k.straight ? u : pow<V>(u, k.inv_gamma);

  // Step 3: quantise, crossfading fractional depths, and back through the curve.
  Vec magnitude;
  if (p.symmetric) {
    Vec ratio = symmetric_ratio(k, k.lo, w);
    if (k.crossfade) ratio = V::add(ratio, V::mul(k.frac, V::sub(symmetric_ratio(k, k.hi, w), ratio)));
    magnitude = V::mul(u, k.straight ? ratio : pow<V>(ratio, k.gamma));
  } else {
    Vec c = centred_step(k, k.lo, w);
    if (k.crossfade) c = V::add(c, V::mul(k.frac, V::sub(centred_step(k, k.hi, w), c)));
    // Near zero the steps fade into the plain signal, as u · ratio^gamma.
    const auto blend = V::lt(w, k.blend_edge);
    const Vec r = V::div(w, k.blend_edge);
    const Vec base = V::select(blend, V::add(V::div(c, k.blend_edge), V::sub(k.one, r)), c);
    const Vec curved = k.straight ? base : pow<V>(base, k.gamma);
    magnitude = V::select(blend, V::mul(u, curved), curved);
  }

  // Step 4: scaled back by the drive, with the input's sign.
  Vec y = V::select(live, V::flip_sign(V::div(magnitude, d), V::sign_bit(x)), k.zero);
  if (centre_in) y = V::add(y, centre);
  V::store(out, y);
}

template <class V>
inline void crush_lanes(const Prepared& p, const float* x, const float* drive, const float* centre,
                        float* out, uint32_t n) {
  constexpr uint32_t W = V::WIDTH;
  const Constants<V> k(p);
  uint32_t i = 0;
  for (; i + W <= n; i += W) crush_vector<V>(p, k, x + i, drive + i, centre ? centre + i : nullptr, out + i);
  if (i == n) return;

  // The tail runs through a padded vector; zero lanes cost nothing and give zero.
  alignas(64) float tx[W] = {};
  alignas(64) float td[W] = {};
  alignas(64) float tc[W] = {};
  alignas(64) float to[W];
  const uint32_t rest = n - i;
  for (uint32_t j = 0; j < rest; ++j) {
    tx[j] = x[i + j];
    td[j] = drive[i + j];
    if (centre) tc[j] = centre[i + j];
  }
  crush_vector<V>(p, k, tx, td, centre ? tc : nullptr, to);
  for (uint32_t j = 0; j < rest; ++j) out[i + j] = to[j];
}

}  // namespace marl::dsp::lanes
