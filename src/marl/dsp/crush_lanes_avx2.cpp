// The AVX2 kernel, compiled for AVX2 in this file only and called only after the CPU check.
// Every header is included before the target switch so that none of their inline code is
// emitted for AVX2; the kernel body comes after it, on purpose.

#include <immintrin.h>

#include "marl/dsp/crush_kernel.h"

// AVX2 without FMA on purpose: GCC contracts a * b + c into one fused step in C++ mode,
// which would round differently from the scalar quantiser. The CPU check still requires
// FMA, because the library's power function uses it.
#pragma GCC push_options
#pragma GCC target("avx2")

// sleef.h declares its 256-bit functions only when the whole file is built for AVX.
extern "C" __m256 Sleef_powf8_u10avx2(__m256, __m256);

#include "marl/dsp/crush_lanes.h"

namespace marl::dsp {
namespace {

struct Avx2 {
  using Vec = __m256;
  static constexpr uint32_t WIDTH = 8;

  static Vec set1(float a) { return _mm256_set1_ps(a); }
  static Vec load(const float* p) { return _mm256_loadu_ps(p); }
  static void store(float* p, Vec a) { _mm256_storeu_ps(p, a); }
  static Vec add(Vec a, Vec b) { return _mm256_add_ps(a, b); }
  static Vec sub(Vec a, Vec b) { return _mm256_sub_ps(a, b); }
  static Vec mul(Vec a, Vec b) { return _mm256_mul_ps(a, b); }
  static Vec div(Vec a, Vec b) { return _mm256_div_ps(a, b); }
  static Vec min(Vec a, Vec b) { return _mm256_min_ps(a, b); }
  static Vec max(Vec a, Vec b) { return _mm256_max_ps(a, b); }
  static Vec floor_positive(Vec a) { return _mm256_round_ps(a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
  static Vec abs(Vec a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a); }
  static Vec sign_bit(Vec a) { return _mm256_and_ps(_mm256_set1_ps(-0.0f), a); }
  static Vec flip_sign(Vec a, Vec sign) { return _mm256_xor_ps(a, sign); }
  static Vec bit_and(Vec a, Vec b) { return _mm256_and_ps(a, b); }
  static Vec bit_or(Vec a, Vec b) { return _mm256_or_ps(a, b); }
  static Vec select(Vec mask, Vec a, Vec b) { return _mm256_blendv_ps(b, a, mask); }
  static Vec lt(Vec a, Vec b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
  static Vec gt(Vec a, Vec b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
  static Vec ge(Vec a, Vec b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
  static uint32_t lane_bits(Vec mask) { return static_cast<uint32_t>(_mm256_movemask_ps(mask)); }
  static Vec pow(Vec a, Vec b) { return Sleef_powf8_u10avx2(a, b); }
};

}  // namespace

void crush_lanes_avx2(const Prepared& prepared, const float* x, const float* drive,
                      const float* centre, float* out, uint32_t n) noexcept {
  lanes::crush_lanes<Avx2>(prepared, x, drive, centre, out, n);
}

}  // namespace marl::dsp

#pragma GCC pop_options
