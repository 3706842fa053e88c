#pragma once
// The arithmetic under the vector kernels that the hardware gives no single instruction
// for: a power function and divisions by a divisor a whole call shares. Like the kernel
// body, it is written once over an operations type `V` and compiled once per instruction
// set: a kernel file includes it (through crush_lanes.h) AFTER selecting its target.

#include <cstdint>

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
// A degree-6 Chebyshev fit of 2^f for |f| ≤ 0.5, its relative error 1.8e-8, a third of a
// float's rounding; the constant term is exactly 1.
inline constexpr float EXP2_C1 = 0.6931472067f;
inline constexpr float EXP2_C2 = 0.2402265121f;
inline constexpr float EXP2_C3 = 0.05550327214f;
inline constexpr float EXP2_C4 = 0.009618025603f;
inline constexpr float EXP2_C5 = 0.001340043216f;
inline constexpr float EXP2_C6 = 0.0001546973198f;

/// a / b for the power function, whose error is bounded by its own test rather than by a
/// division's: with an FMA, the hardware's reciprocal estimate refined by one Newton step
/// is within a few ulps of 1 / b, at far less than a division's cost.
template <class V>
[[gnu::always_inline]] inline typename V::Vec quotient(typename V::Vec a, typename V::Vec b) {
  if constexpr (V::HAS_FMA) {
    using Vec = typename V::Vec;
    const Vec y0 = V::reciprocal_estimate(b);
    return V::mul(a, V::mul_add(V::neg_mul_add(b, y0, V::set1(1.0f)), y0, y0));
  } else {
    return V::div(a, b);
  }
}

/// x^y for x ≥ 0 and a positive y, as 2^(y · log2 x); 0 for x below the smallest normal
/// float and where the result would be. Its error is tested against double precision.
template <class V>
[[gnu::always_inline]] inline typename V::Vec pow(typename V::Vec x, typename V::Vec y) {
  using Vec = typename V::Vec;
  // Step 1: log2 x = e + log2 m, the second through t = (m − 1) / (m + 1).
  Vec e;
  const Vec m = V::split_exponent(x, e);
  const Vec one = V::set1(1.0f);
  const Vec t = quotient<V>(V::sub(m, one), V::add(m, one));
  const Vec t2 = V::mul(t, t);
  Vec series = V::mul_add(t2, V::set1(LOG2_C9), V::set1(LOG2_C7));
  series = V::mul_add(t2, series, V::set1(LOG2_C5));
  series = V::mul_add(t2, series, V::set1(LOG2_C3));
  series = V::mul_add(t2, series, V::set1(LOG2_C1));
  const Vec z = V::mul(y, V::mul_add(t, series, e));

  // Step 2: 2^z = 2^k · 2^f with k the nearest integer, so |f| ≤ 0.5.
  const Vec lowest = V::set1(-126.0f);
  const Vec k = V::floor(V::add(V::max(z, lowest), V::set1(0.5f)));
  const Vec f = V::sub(z, k);
  Vec p = V::mul_add(f, V::set1(EXP2_C6), V::set1(EXP2_C5));
  p = V::mul_add(f, p, V::set1(EXP2_C4));
  p = V::mul_add(f, p, V::set1(EXP2_C3));
  p = V::mul_add(f, p, V::set1(EXP2_C2));
  p = V::mul_add(f, p, V::set1(EXP2_C1));
  p = V::mul_add(f, p, one);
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

// A divisor every lane of a call shares, with its reciprocal rounded once.
template <class V>
struct Divisor {
  typename V::Vec b, y;
  bool one;  // dividing by 1 leaves every float as it is, so it is skipped
  explicit Divisor(float divisor) : b(V::set1(divisor)), y(V::set1(1.0f / divisor)), one(divisor == 1.0f) {}
};

// a / b as the division rounds it. With an FMA, q = a · (1/b) is within an ulp of the
// quotient and its remainder a − q · b is exact, so one correction step rounds to the very
// float the division gives (Markstein's theorem) at a fraction of a division's cost. The
// theorem holds for quotients in the normal range; below it the two forms may differ in the
// last place of a number under 1e-37, and the engine flushes those to zero anyway.
template <class V>
[[gnu::always_inline]] inline typename V::Vec divide(typename V::Vec a, const Divisor<V>& d) {
  if (d.one) return a;
  if constexpr (V::HAS_FMA) {
    const typename V::Vec q = V::mul(a, d.y);
    return V::mul_add(V::neg_mul_add(q, d.b, a), d.y, q);
  } else {
    return V::div(a, d.b);
  }
}

}  // namespace marl::dsp::lanes
