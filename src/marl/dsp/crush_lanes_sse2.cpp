// The baseline kernel: SSE2 is part of every x86-64 CPU.

#include <emmintrin.h>
#include <sleef.h>

#include "marl/dsp/crush_kernel.h"
#include "marl/dsp/crush_lanes.h"

namespace marl::dsp {
namespace {

struct Sse2 {
  using Vec = __m128;
  static constexpr uint32_t WIDTH = 4;

  static Vec set1(float a) { return _mm_set1_ps(a); }
  static Vec load(const float* p) { return _mm_loadu_ps(p); }
  static void store(float* p, Vec a) { _mm_storeu_ps(p, a); }
  static Vec add(Vec a, Vec b) { return _mm_add_ps(a, b); }
  static Vec sub(Vec a, Vec b) { return _mm_sub_ps(a, b); }
  static Vec mul(Vec a, Vec b) { return _mm_mul_ps(a, b); }
  static Vec div(Vec a, Vec b) { return _mm_div_ps(a, b); }
  static Vec min(Vec a, Vec b) { return _mm_min_ps(a, b); }
  static Vec max(Vec a, Vec b) { return _mm_max_ps(a, b); }
  // Truncation is the floor for the non-negative grid positions this is used on.
  static Vec floor_positive(Vec a) { return _mm_cvtepi32_ps(_mm_cvttps_epi32(a)); }
  static Vec abs(Vec a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
  static Vec sign_bit(Vec a) { return _mm_and_ps(_mm_set1_ps(-0.0f), a); }
  static Vec flip_sign(Vec a, Vec sign) { return _mm_xor_ps(a, sign); }
  static Vec bit_and(Vec a, Vec b) { return _mm_and_ps(a, b); }
  static Vec bit_or(Vec a, Vec b) { return _mm_or_ps(a, b); }
  static Vec select(Vec mask, Vec a, Vec b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
  }
  static Vec lt(Vec a, Vec b) { return _mm_cmplt_ps(a, b); }
  static Vec gt(Vec a, Vec b) { return _mm_cmpgt_ps(a, b); }
  static Vec ge(Vec a, Vec b) { return _mm_cmpge_ps(a, b); }
  static uint32_t lane_bits(Vec mask) { return static_cast<uint32_t>(_mm_movemask_ps(mask)); }
  static Vec pow(Vec a, Vec b) { return Sleef_powf4_u10sse2(a, b); }
};

}  // namespace

void crush_lanes_sse2(const Prepared& prepared, const float* x, const float* drive,
                      const float* centre, float* out, uint32_t n) noexcept {
  lanes::crush_lanes<Sse2>(prepared, x, drive, centre, out, n);
}

}  // namespace marl::dsp
