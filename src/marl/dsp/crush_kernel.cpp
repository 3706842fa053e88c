#include "marl/dsp/crush_kernel.h"

#include <array>

namespace marl::dsp {

// __builtin_cpu_init is harmless when already done, and needed if this runs before the
// compiler's own initialisation.
bool cpu_has_avx2() noexcept {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

bool cpu_has_avx512() noexcept {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f");
}

std::span<const NamedKernel> crush_kernels() noexcept {
  static constexpr std::array<NamedKernel, 3> ALL{
      {{"sse2", crush_lanes_sse2, pow_lanes_sse2},
       {"avx2", crush_lanes_avx2, pow_lanes_avx2},
       {"avx512", crush_lanes_avx512, pow_lanes_avx512}}};
  // Every AVX-512 CPU runs AVX2 as well.
  const size_t count = cpu_has_avx512() ? 3 : cpu_has_avx2() ? 2 : 1;
  return {ALL.data(), count};
}

CrushKernel best_crush_kernel() noexcept { return crush_kernels().back().kernel; }

}  // namespace marl::dsp
