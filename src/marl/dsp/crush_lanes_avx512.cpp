// The AVX-512 kernel, compiled for AVX-512F in this file only and called only after the
// CPU check; headers come before the target switch for the reason the AVX2 file gives.

// GCC 12's AVX-512 headers build their results from _mm512_undefined_ps() and then warn
// about it being uninitialised; the warning is about the header, not this code.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <immintrin.h>

#include "marl/dsp/crush_kernel.h"

#pragma GCC push_options
#pragma GCC target("avx512f")

#include "marl/dsp/crush_lanes.h"

namespace marl::dsp {
namespace {

// Comparisons give mask registers; the bit operations go through the integer unit, which
// AVX-512F has for all widths (the float forms need AVX-512DQ).
struct Avx512 {
  using Vec = __m512;
  using Mask = __mmask16;
  static constexpr uint32_t WIDTH = 16;
  static constexpr bool HAS_FMA = true;

  static Vec set1(float a) { return _mm512_set1_ps(a); }
  static Vec load(const float* p) { return _mm512_loadu_ps(p); }
  static void store(float* p, Vec a) { _mm512_storeu_ps(p, a); }
  static Vec add(Vec a, Vec b) { return _mm512_add_ps(a, b); }
  static Vec sub(Vec a, Vec b) { return _mm512_sub_ps(a, b); }
  static Vec mul(Vec a, Vec b) { return _mm512_mul_ps(a, b); }
  static Vec div(Vec a, Vec b) { return _mm512_div_ps(a, b); }
  static Vec mul_add(Vec a, Vec b, Vec c) { return _mm512_fmadd_ps(a, b, c); }
  static Vec neg_mul_add(Vec a, Vec b, Vec c) { return _mm512_fnmadd_ps(a, b, c); }
  static Vec reciprocal_estimate(Vec a) { return _mm512_rcp14_ps(a); }
  static Vec min(Vec a, Vec b) { return _mm512_min_ps(a, b); }
  static Vec max(Vec a, Vec b) { return _mm512_max_ps(a, b); }
  static Vec floor(Vec a) { return _mm512_roundscale_ps(a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
  static Vec abs(Vec a) {
    return _mm512_castsi512_ps(_mm512_and_si512(_mm512_castps_si512(a), _mm512_set1_epi32(0x7fffffff)));
  }
  static Vec sign_bit(Vec a) {
    return _mm512_castsi512_ps(
        _mm512_and_si512(_mm512_castps_si512(a), _mm512_set1_epi32(static_cast<int>(0x80000000u))));
  }
  static Vec flip_sign(Vec a, Vec sign) {
    return _mm512_castsi512_ps(_mm512_xor_si512(_mm512_castps_si512(a), _mm512_castps_si512(sign)));
  }
  static Vec select(Mask mask, Vec a, Vec b) { return _mm512_mask_blend_ps(mask, b, a); }
  static Mask eq(Vec a, Vec b) { return _mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ); }
  static Mask lt(Vec a, Vec b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }
  static Mask gt(Vec a, Vec b) { return _mm512_cmp_ps_mask(a, b, _CMP_GT_OQ); }
  static Mask ge(Vec a, Vec b) { return _mm512_cmp_ps_mask(a, b, _CMP_GE_OQ); }
  static Vec split_exponent(Vec x, Vec& e) {
    const __m512i bits = _mm512_castps_si512(x);
    const __m512i k = _mm512_srai_epi32(_mm512_sub_epi32(bits, _mm512_set1_epi32(lanes::SQRT_HALF_BITS)), 23);
    e = _mm512_cvtepi32_ps(k);
    return _mm512_castsi512_ps(_mm512_sub_epi32(bits, _mm512_slli_epi32(k, 23)));
  }
  static Vec exp2_int(Vec k) {
    return _mm512_castsi512_ps(
        _mm512_slli_epi32(_mm512_add_epi32(_mm512_cvttps_epi32(k), _mm512_set1_epi32(127)), 23));
  }
};

}  // namespace

void pow_lanes_avx512(const float* x, const float* y, float* out, uint32_t n) noexcept {
  lanes::pow_lanes<Avx512>(x, y, out, n);
}

void crush_lanes_avx512(const Prepared& prepared, const CrushLanes& job) noexcept {
  lanes::crush_lanes<Avx512, Avx512>(prepared, job);
}

}  // namespace marl::dsp

#pragma GCC pop_options
