#pragma once
// Vectorised forms of `Prepared::crush` over a span of lanes, one per instruction set,
// chosen at run time so that the plug-in still runs on any x86-64 CPU. They repeat the
// scalar arithmetic step for step; only the power function differs, by its last bit.

#include <cstdint>

#include "marl/dsp/crush.h"

namespace marl::dsp {

/// out[i] = crush(x[i] − centre[i], drive[i]) + centre[i], or crush(x[i], drive[i]) when
/// `centre` is null. Arrays hold `n` lanes; `out` may alias `x`.
using CrushKernel = void (*)(const Prepared& prepared, const float* x, const float* drive,
                             const float* centre, float* out, uint32_t n) noexcept;

/// The SSE2 kernel: every x86-64 CPU runs it.
void crush_lanes_sse2(const Prepared& prepared, const float* x, const float* drive,
                      const float* centre, float* out, uint32_t n) noexcept;

/// The AVX2 kernel: call it only when `cpu_has_avx2` says so.
void crush_lanes_avx2(const Prepared& prepared, const float* x, const float* drive,
                      const float* centre, float* out, uint32_t n) noexcept;

/// True when this CPU runs AVX2 and FMA (the vector power function needs both).
bool cpu_has_avx2() noexcept;

/// The fastest kernel this CPU runs.
CrushKernel best_crush_kernel() noexcept;

}  // namespace marl::dsp
