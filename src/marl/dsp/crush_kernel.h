#pragma once
// Vectorised forms of `Prepared::crush` over a span of lanes, one per instruction set,
// chosen at run time so that the plug-in still runs on any x86-64 CPU. They repeat the
// scalar arithmetic step for step; only the power function differs, by a few ulps.

#include <cstdint>
#include <span>

#include "marl/dsp/crush.h"

namespace marl::dsp {

/// out[i] = crush(x[i] − centre[i], drive[i]) + centre[i], or crush(x[i], drive[i]) when
/// `centre` is null. Arrays hold `n` lanes; `out` may alias `x`.
using CrushKernel = void (*)(const Prepared& prepared, const float* x, const float* drive,
                             const float* centre, float* out, uint32_t n) noexcept;

/// out[i] = x[i]^y[i] for x ≥ 0 and y > 0, with a kernel's own power function; `n` is a
/// multiple of 16, so every width runs whole vectors.
using PowLanes = void (*)(const float* x, const float* y, float* out, uint32_t n) noexcept;

/// The SSE2 kernel: every x86-64 CPU runs it.
void crush_lanes_sse2(const Prepared& prepared, const float* x, const float* drive,
                      const float* centre, float* out, uint32_t n) noexcept;
/// Its power function.
void pow_lanes_sse2(const float* x, const float* y, float* out, uint32_t n) noexcept;

/// The AVX2 kernel: call it only when `cpu_has_avx2` says so.
void crush_lanes_avx2(const Prepared& prepared, const float* x, const float* drive,
                      const float* centre, float* out, uint32_t n) noexcept;
/// Its power function.
void pow_lanes_avx2(const float* x, const float* y, float* out, uint32_t n) noexcept;

/// The AVX-512 kernel: call it only when `cpu_has_avx512` says so.
void crush_lanes_avx512(const Prepared& prepared, const float* x, const float* drive,
                        const float* centre, float* out, uint32_t n) noexcept;
/// Its power function.
void pow_lanes_avx512(const float* x, const float* y, float* out, uint32_t n) noexcept;

/// True when this CPU runs AVX2.
bool cpu_has_avx2() noexcept;

/// True when this CPU runs AVX-512F.
bool cpu_has_avx512() noexcept;

/// One of the kernels with the name of its instruction set and its power function.
struct NamedKernel {
  const char* name;
  CrushKernel kernel;
  PowLanes pow;
};

/// Every kernel this CPU runs, the baseline first.
std::span<const NamedKernel> crush_kernels() noexcept;

/// The fastest kernel this CPU runs.
CrushKernel best_crush_kernel() noexcept;

}  // namespace marl::dsp
