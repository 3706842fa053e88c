#pragma once
// Vectorised forms of `Prepared::crush` over a span of lanes, one per instruction set,
// chosen at run time so that the plug-in still runs on any x86-64 CPU. They repeat the
// scalar arithmetic step for step; only the power function differs, by a few ulps.

#include <cstdint>
#include <span>

#include "marl/dsp/crush.h"

namespace marl::dsp {

/// A straight line over the lanes of a job: lane i gets base + step · (first + i), the
/// per-sample glide of a control block written in closed form, so no lane waits on another.
struct LaneRamp {
  float base = 1.0f;
  float step = 0.0f;
  /// Block position of lane 0.
  uint32_t first = 0;

  /// The value of lane i, in the same operations the vector kernels use.
  float at(uint32_t i) const noexcept { return base + step * static_cast<float>(first + i); }
};

/// One call's worth of lanes. The wet value of lane i is crush(x[i] − centre[i], drive[i]) +
/// centre[i], or crush(x[i], drive[i]) when `centre` is null; the drive comes from
/// `drive_ramp` when `drive` is null. Without `dry`, `out` receives the wet value; with it,
/// out[i] = dry[i] · (1 − m) + wet · m where m is `mix` at lane i, and a second pair `dry2`
/// / `out2` (when given) is mixed with the same wet value. Arrays hold `n` lanes; outputs may
/// alias any input.
struct CrushLanes {
  const float* x = nullptr;
  const float* drive = nullptr;
  LaneRamp drive_ramp{};
  const float* centre = nullptr;
  float* out = nullptr;
  const float* dry = nullptr;
  LaneRamp mix{};
  const float* dry2 = nullptr;
  float* out2 = nullptr;
  uint32_t n = 0;
  /// A further job run in the same call; it takes the same form (the same kind of drive,
  /// centre, mix and dry channels) and the same ramps as this one.
  const CrushLanes* next = nullptr;
};

/// A vectorised form of `Prepared::crush` over the lanes of a job.
using CrushKernel = void (*)(const Prepared& prepared, const CrushLanes& job) noexcept;

/// out[i] = x[i]^y[i] for x ≥ 0 and y > 0, with a kernel's own power function; `n` is a
/// multiple of 16, so every width runs whole vectors.
using PowLanes = void (*)(const float* x, const float* y, float* out, uint32_t n) noexcept;

/// The SSE2 kernel: every x86-64 CPU runs it.
void crush_lanes_sse2(const Prepared& prepared, const CrushLanes& job) noexcept;
/// Its power function.
void pow_lanes_sse2(const float* x, const float* y, float* out, uint32_t n) noexcept;

/// The AVX2 kernel (with FMA): call it only when `cpu_has_avx2` says so.
void crush_lanes_avx2(const Prepared& prepared, const CrushLanes& job) noexcept;
/// Its power function.
void pow_lanes_avx2(const float* x, const float* y, float* out, uint32_t n) noexcept;

/// The AVX-512 kernel: call it only when `cpu_has_avx512` says so.
void crush_lanes_avx512(const Prepared& prepared, const CrushLanes& job) noexcept;
/// Its power function.
void pow_lanes_avx512(const float* x, const float* y, float* out, uint32_t n) noexcept;

/// True when this CPU runs AVX2 and FMA (every AVX2 CPU made has both).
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
