#include "core/fade.h"

#include <emmintrin.h>

namespace orvane::core {
namespace {

// Four pixels as eight 16-bit lanes, each holding one channel. Since 102 + 154 = 256, the
// rule is under + ((drawn - under) · 102 + 128) >> 8 with an arithmetic shift, exactly:
// a multiple of 256 passes through the floor unchanged. That is half the arithmetic of the
// rule as written, and the difference times 102 still fits a signed 16-bit lane.
__m128i mixed(__m128i drawn, __m128i under, __m128i part) {
  const __m128i difference = _mm_mullo_epi16(_mm_sub_epi16(drawn, under), part);
  return _mm_add_epi16(under, _mm_srai_epi16(_mm_add_epi16(difference, _mm_set1_epi16(128)), 8));
}

__m128i faded_lanes(__m128i drawn, __m128i under, __m128i part) {
  const __m128i low = _mm_set1_epi16(0x00FF);
  // Blue and red sit in the low byte of their lane, green and alpha in the high one.
  const __m128i even = mixed(_mm_and_si128(drawn, low), _mm_and_si128(under, low), part);
  const __m128i odd = mixed(_mm_srli_epi16(drawn, 8), _mm_srli_epi16(under, 8), part);
  return _mm_or_si128(even, _mm_slli_epi16(odd, 8));
}

}  // namespace

void fade_row(uint32_t* row, const uint32_t* under, size_t count) {
  constexpr size_t LANE_PIXELS = sizeof(__m128i) / sizeof(uint32_t);
  // The optimiser would spell a product by this constant out as four shifts and three adds,
  // twice as slow here as the one multiply it replaces; it cannot once it no longer sees it.
  __m128i part = _mm_set1_epi16(102);
  __asm__("" : "+x"(part));
  size_t x = 0;
  for (; x + LANE_PIXELS <= count; x += LANE_PIXELS) {
    auto* at = reinterpret_cast<__m128i*>(row + x);
    const __m128i drawn = _mm_loadu_si128(at);
    const __m128i beneath = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + x));
    _mm_storeu_si128(at, faded_lanes(drawn, beneath, part));
  }
  for (; x < count; ++x) row[x] = faded(row[x], under[x]);
}

}  // namespace orvane::core
