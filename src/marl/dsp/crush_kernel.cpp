#include "marl/dsp/crush_kernel.h"

namespace marl::dsp {

bool cpu_has_avx2() noexcept {
  // Harmless when already done; needed if this runs before the compiler's own init.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

CrushKernel best_crush_kernel() noexcept {
  return cpu_has_avx2() ? crush_lanes_avx2 : crush_lanes_sse2;
}

}  // namespace marl::dsp
