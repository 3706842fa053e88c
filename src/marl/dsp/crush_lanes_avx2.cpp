// The AVX2 kernel, compiled for AVX2 and FMA in this file only and called only after the CPU check.
// Every header is included before the target switch so that none of their inline code is
// emitted for AVX2; the kernel body comes after it, on purpose.

#include <immintrin.h>

#include "marl/dsp/crush_kernel.h"

#pragma GCC push_options
#pragma GCC target("avx2,fma")

#include "marl/dsp/crush_lanes.h"
#include "marl/dsp/crush_lanes_pair.h"

namespace marl::dsp {
namespace {

struct Avx2 {
  using Vec = __m256;
  using Mask = __m256;
  static constexpr uint32_t WIDTH = 8;
  static constexpr bool HAS_FMA = true;

  static Vec set1(float a) { return _mm256_set1_ps(a); }
  static Vec load(const float* p) { return _mm256_loadu_ps(p); }
  static void store(float* p, Vec a) { _mm256_storeu_ps(p, a); }
  static Vec add(Vec a, Vec b) { return _mm256_add_ps(a, b); }
  static Vec sub(Vec a, Vec b) { return _mm256_sub_ps(a, b); }
  static Vec mul(Vec a, Vec b) { return _mm256_mul_ps(a, b); }
  static Vec div(Vec a, Vec b) { return _mm256_div_ps(a, b); }
  static Vec mul_add(Vec a, Vec b, Vec c) { return _mm256_fmadd_ps(a, b, c); }
  static Vec neg_mul_add(Vec a, Vec b, Vec c) { return _mm256_fnmadd_ps(a, b, c); }
  static Vec reciprocal_estimate(Vec a) { return _mm256_rcp_ps(a); }
  static Vec min(Vec a, Vec b) { return _mm256_min_ps(a, b); }
  static Vec max(Vec a, Vec b) { return _mm256_max_ps(a, b); }
  static Vec floor(Vec a) { return _mm256_round_ps(a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
  static Vec abs(Vec a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a); }
  static Vec sign_bit(Vec a) { return _mm256_and_ps(_mm256_set1_ps(-0.0f), a); }
  static Vec flip_sign(Vec a, Vec sign) { return _mm256_xor_ps(a, sign); }
  static Vec select(Mask mask, Vec a, Vec b) { return _mm256_blendv_ps(b, a, mask); }
  static Mask eq(Vec a, Vec b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
  static Mask lt(Vec a, Vec b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
  static Mask gt(Vec a, Vec b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
  static Mask ge(Vec a, Vec b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
  static Vec split_exponent(Vec x, Vec& e) {
    const __m256i bits = _mm256_castps_si256(x);
    const __m256i k = _mm256_srai_epi32(_mm256_sub_epi32(bits, _mm256_set1_epi32(lanes::SQRT_HALF_BITS)), 23);
    e = _mm256_cvtepi32_ps(k);
    return _mm256_castsi256_ps(_mm256_sub_epi32(bits, _mm256_slli_epi32(k, 23)));
  }
  static Vec exp2_int(Vec k) {
    return _mm256_castsi256_ps(
        _mm256_slli_epi32(_mm256_add_epi32(_mm256_cvttps_epi32(k), _mm256_set1_epi32(127)), 23));
  }
};

}  // namespace

// Lanes past the last whole eight would stay unwritten, as the loop has no tail.
void pow_lanes_avx2(const float* x, const float* y, float* out, uint32_t n) noexcept {
  lanes::pow_lanes<Avx2>(x, y, out, n);
}

// Without a curve two vectors side by side fill the pipes; with one, each lane waits on two
// power functions and four do better (more spill to the stack).
void crush_lanes_avx2(const Prepared& prepared, const CrushLanes& job) noexcept {
  lanes::crush_lanes<lanes::SideBySide<Avx2, 2>, lanes::SideBySide<Avx2, 4>>(prepared, job);
}

}  // namespace marl::dsp

#pragma GCC pop_options
