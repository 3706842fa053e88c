#include "bridge/peak.h"

#include <immintrin.h>

#include <array>
#include <cmath>

namespace orvane::bridge {
namespace {

// The rule every form keeps: a magnitude replaces the peak only when it compares greater,
// so a NaN (which compares false) is passed over. maxps(m, peak) keeps its second operand
// when either is NaN, which is the same rule lane by lane. The largest of a set of numbers
// is the same whatever order the lanes are combined in, so all forms agree to the bit.
float raise_peak(float peak, float sample) noexcept {
  const float magnitude = std::fabs(sample);
  return magnitude > peak ? magnitude : peak;
}

// The peak of the four lanes of `lanes` and of the samples from `from` on, which no vector covered.
float finish_peak(__m128 lanes, const float* samples, uint32_t from, uint32_t frames) noexcept {
  alignas(16) float lane[4];
  _mm_store_ps(lane, lanes);
  float peak = 0.0f;
  for (const float m : lane) peak = raise_peak(peak, m);
  for (uint32_t i = from; i < frames; ++i) peak = raise_peak(peak, samples[i]);
  return peak;
}

float peak_sse2(const float* samples, uint32_t frames) noexcept {
  constexpr uint32_t LANES = 4;
  const __m128 sign = _mm_set1_ps(-0.0f);
  __m128 acc[LANES] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
  uint32_t i = 0;
  for (; i + 4 * LANES <= frames; i += 4 * LANES) {
    for (uint32_t k = 0; k < LANES; ++k) {
      acc[k] = _mm_max_ps(_mm_andnot_ps(sign, _mm_loadu_ps(samples + i + 4 * k)), acc[k]);
    }
  }
  for (; i + 4 <= frames; i += 4) acc[0] = _mm_max_ps(_mm_andnot_ps(sign, _mm_loadu_ps(samples + i)), acc[0]);
  return finish_peak(_mm_max_ps(_mm_max_ps(acc[0], acc[1]), _mm_max_ps(acc[2], acc[3])), samples, i, frames);
}

__attribute__((target("avx2"))) float peak_avx2(const float* samples, uint32_t frames) noexcept {
  constexpr uint32_t LANES = 4;
  const __m256 sign = _mm256_set1_ps(-0.0f);
  __m256 acc[LANES] = {_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps()};
  uint32_t i = 0;
  for (; i + 8 * LANES <= frames; i += 8 * LANES) {
    for (uint32_t k = 0; k < LANES; ++k) {
      acc[k] = _mm256_max_ps(_mm256_andnot_ps(sign, _mm256_loadu_ps(samples + i + 8 * k)), acc[k]);
    }
  }
  for (; i + 8 <= frames; i += 8) {
    acc[0] = _mm256_max_ps(_mm256_andnot_ps(sign, _mm256_loadu_ps(samples + i)), acc[0]);
  }
  const __m256 all = _mm256_max_ps(_mm256_max_ps(acc[0], acc[1]), _mm256_max_ps(acc[2], acc[3]));
  return finish_peak(_mm_max_ps(_mm256_castps256_ps128(all), _mm256_extractf128_ps(all, 1)), samples, i, frames);
}

constexpr std::array<NamedPeakForm, 2> PEAK_FORMS{{{"sse2", peak_sse2}, {"avx2", peak_avx2}}};

// __builtin_cpu_init is needed when this runs before the compiler's own initialisation,
// which a static initialiser of a loaded module may.
size_t usable_peak_forms() noexcept {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? 2 : 1;
}

// Chosen while the library loads, so no audio thread ever waits on a first-use guard.
const size_t USABLE_PEAK_FORMS = usable_peak_forms();
const PeakForm BEST_PEAK_FORM = PEAK_FORMS[USABLE_PEAK_FORMS - 1].form;

}  // namespace

std::span<const NamedPeakForm> peak_forms() noexcept { return {PEAK_FORMS.data(), USABLE_PEAK_FORMS}; }

float peak_of(const float* samples, uint32_t frames) noexcept { return BEST_PEAK_FORM(samples, frames); }

}  // namespace orvane::bridge
