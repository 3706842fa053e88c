// The baseline kernel: SSE2 is part of every x86-64 CPU.

#include <emmintrin.h>

#include "marl/dsp/crush_kernel.h"
#include "marl/dsp/crush_lanes.h"
#include "marl/dsp/crush_lanes_pair.h"

namespace marl::dsp {
namespace {

struct Sse2 {
  using Vec = __m128;
  using Mask = __m128;
  static constexpr uint32_t WIDTH = 4;
  // No fused form: the products round before the sums, and divisions stay divisions.
  static constexpr bool HAS_FMA = false;

  static Vec set1(float a) { return _mm_set1_ps(a); }
  static Vec load(const float* p) { return _mm_loadu_ps(p); }
  static void store(float* p, Vec a) { _mm_storeu_ps(p, a); }
  static Vec add(Vec a, Vec b) { return _mm_add_ps(a, b); }
  static Vec sub(Vec a, Vec b) { return _mm_sub_ps(a, b); }
  static Vec mul(Vec a, Vec b) { return _mm_mul_ps(a, b); }
  static Vec div(Vec a, Vec b) { return _mm_div_ps(a, b); }
  static Vec mul_add(Vec a, Vec b, Vec c) { return _mm_add_ps(_mm_mul_ps(a, b), c); }
  static Vec neg_mul_add(Vec a, Vec b, Vec c) { return _mm_sub_ps(c, _mm_mul_ps(a, b)); }
  static Vec min(Vec a, Vec b) { return _mm_min_ps(a, b); }
  static Vec max(Vec a, Vec b) { return _mm_max_ps(a, b); }
  // Truncation, one lower where it went up; every value here is far inside the int32 range.
  static Vec floor(Vec a) {
    const Vec t = _mm_cvtepi32_ps(_mm_cvttps_epi32(a));
    return _mm_sub_ps(t, _mm_and_ps(_mm_cmpgt_ps(t, a), _mm_set1_ps(1.0f)));
  }
  static Vec abs(Vec a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
  static Vec sign_bit(Vec a) { return _mm_and_ps(_mm_set1_ps(-0.0f), a); }
  static Vec flip_sign(Vec a, Vec sign) { return _mm_xor_ps(a, sign); }
  static Vec select(Mask mask, Vec a, Vec b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
  }
  static Mask eq(Vec a, Vec b) { return _mm_cmpeq_ps(a, b); }
  static Mask lt(Vec a, Vec b) { return _mm_cmplt_ps(a, b); }
  static Mask gt(Vec a, Vec b) { return _mm_cmpgt_ps(a, b); }
  static Mask ge(Vec a, Vec b) { return _mm_cmpge_ps(a, b); }
  static Vec split_exponent(Vec x, Vec& e) {
    const __m128i bits = _mm_castps_si128(x);
    const __m128i k = _mm_srai_epi32(_mm_sub_epi32(bits, _mm_set1_epi32(lanes::SQRT_HALF_BITS)), 23);
    e = _mm_cvtepi32_ps(k);
    return _mm_castsi128_ps(_mm_sub_epi32(bits, _mm_slli_epi32(k, 23)));
  }
  static Vec exp2_int(Vec k) {
    return _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(_mm_cvttps_epi32(k), _mm_set1_epi32(127)), 23));
  }
};

}  // namespace

void pow_lanes_sse2(const float* x, const float* y, float* out, uint32_t n) noexcept {
  lanes::pow_lanes<Sse2>(x, y, out, n);
}

// Half as wide as AVX2, so twice as many vectors side by side: four without a curve, eight with one.
void crush_lanes_sse2(const Prepared& prepared, const CrushLanes& job) noexcept {
  lanes::crush_lanes<lanes::SideBySide<Sse2, 4>, lanes::SideBySide<Sse2, 8>>(prepared, job);
}

}  // namespace marl::dsp
