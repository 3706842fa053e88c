#pragma once
// The largest magnitude in a block of samples, which the telemetry writer takes from every
// channel of every block on the audio thread. The comparison is a vector maximum kept in
// several independent lanes, so it runs at load speed rather than at the latency of one
// chain of maxima; the widest form this CPU runs is picked once, when the library loads.

#include <cstdint>
#include <span>

namespace orvane::bridge {

/// A peak form: the largest |x| of `frames` samples, 0 for none. NaN samples never win a
/// comparison, so a block of NaNs has peak 0. Every form returns the same value.
using PeakForm = float (*)(const float* samples, uint32_t frames) noexcept;

/// A peak form and the instruction set it needs.
struct NamedPeakForm {
  const char* name;
  PeakForm form;
};

/// The forms this CPU runs, the baseline (SSE2) first and the widest last.
std::span<const NamedPeakForm> peak_forms() noexcept;

/// The peak of `frames` samples with the widest form this CPU runs.
float peak_of(const float* samples, uint32_t frames) noexcept;

}  // namespace orvane::bridge
