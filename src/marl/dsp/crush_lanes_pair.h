#pragma once
// Two vectors of an instruction set worked as one, every operation issued for both halves
// in turn. The quantiser is one long dependent chain per vector (two power functions with
// the grid between them run to a few hundred cycles), longer than the processor's window
// can overlap from one vector to the next; issued side by side, two independent chains
// fill the pipes that one leaves idle. The arithmetic of each half is unchanged, so the
// results are those of the single vectors, lane for lane.
//
// Like the kernel body, a kernel file includes this AFTER selecting its target.

#include <cstdint>

namespace marl::dsp::lanes {

template <class V>
struct Pair {
  struct Vec {
    typename V::Vec a, b;
  };
  struct Mask {
    typename V::Mask a, b;
  };
  static constexpr uint32_t WIDTH = 2 * V::WIDTH;
  static constexpr bool HAS_FMA = V::HAS_FMA;

  [[gnu::always_inline]] static Vec set1(float x) {
    const typename V::Vec v = V::set1(x);
    return {v, v};
  }
  [[gnu::always_inline]] static Vec load(const float* p) { return {V::load(p), V::load(p + V::WIDTH)}; }
  [[gnu::always_inline]] static void store(float* p, Vec x) {
    V::store(p, x.a);
    V::store(p + V::WIDTH, x.b);
  }
  [[gnu::always_inline]] static Vec add(Vec x, Vec y) { return {V::add(x.a, y.a), V::add(x.b, y.b)}; }
  [[gnu::always_inline]] static Vec sub(Vec x, Vec y) { return {V::sub(x.a, y.a), V::sub(x.b, y.b)}; }
  [[gnu::always_inline]] static Vec mul(Vec x, Vec y) { return {V::mul(x.a, y.a), V::mul(x.b, y.b)}; }
  [[gnu::always_inline]] static Vec div(Vec x, Vec y) { return {V::div(x.a, y.a), V::div(x.b, y.b)}; }
  [[gnu::always_inline]] static Vec mul_add(Vec x, Vec y, Vec z) {
    return {V::mul_add(x.a, y.a, z.a), V::mul_add(x.b, y.b, z.b)};
  }
  [[gnu::always_inline]] static Vec neg_mul_add(Vec x, Vec y, Vec z) {
    return {V::neg_mul_add(x.a, y.a, z.a), V::neg_mul_add(x.b, y.b, z.b)};
  }
  [[gnu::always_inline]] static Vec reciprocal_estimate(Vec x) {
    return {V::reciprocal_estimate(x.a), V::reciprocal_estimate(x.b)};
  }
  [[gnu::always_inline]] static Vec min(Vec x, Vec y) { return {V::min(x.a, y.a), V::min(x.b, y.b)}; }
  [[gnu::always_inline]] static Vec max(Vec x, Vec y) { return {V::max(x.a, y.a), V::max(x.b, y.b)}; }
  [[gnu::always_inline]] static Vec floor(Vec x) { return {V::floor(x.a), V::floor(x.b)}; }
  [[gnu::always_inline]] static Vec abs(Vec x) { return {V::abs(x.a), V::abs(x.b)}; }
  [[gnu::always_inline]] static Vec sign_bit(Vec x) { return {V::sign_bit(x.a), V::sign_bit(x.b)}; }
  [[gnu::always_inline]] static Vec flip_sign(Vec x, Vec sign) {
    return {V::flip_sign(x.a, sign.a), V::flip_sign(x.b, sign.b)};
  }
  [[gnu::always_inline]] static Vec select(Mask m, Vec x, Vec y) {
    return {V::select(m.a, x.a, y.a), V::select(m.b, x.b, y.b)};
  }
  [[gnu::always_inline]] static Mask eq(Vec x, Vec y) { return {V::eq(x.a, y.a), V::eq(x.b, y.b)}; }
  [[gnu::always_inline]] static Mask lt(Vec x, Vec y) { return {V::lt(x.a, y.a), V::lt(x.b, y.b)}; }
  [[gnu::always_inline]] static Mask gt(Vec x, Vec y) { return {V::gt(x.a, y.a), V::gt(x.b, y.b)}; }
  [[gnu::always_inline]] static Mask ge(Vec x, Vec y) { return {V::ge(x.a, y.a), V::ge(x.b, y.b)}; }
  [[gnu::always_inline]] static Vec split_exponent(Vec x, Vec& e) {
    return {V::split_exponent(x.a, e.a), V::split_exponent(x.b, e.b)};
  }
  [[gnu::always_inline]] static Vec exp2_int(Vec k) { return {V::exp2_int(k.a), V::exp2_int(k.b)}; }
};

/// `N` vectors of `V` side by side, N a power of two: pairs of pairs.
template <class V, uint32_t N>
struct SideBySideOf {
  using type = Pair<typename SideBySideOf<V, N / 2>::type>;
};
template <class V>
struct SideBySideOf<V, 1> {
  using type = V;
};
template <class V, uint32_t N>
using SideBySide = typename SideBySideOf<V, N>::type;

}  // namespace marl::dsp::lanes
