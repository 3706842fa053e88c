#pragma once
// Denormal numbers make x86 arithmetic many times slower. Audio code that may be called
// with the host's floating-point mode holds one of these for the duration of the call:
// it sets flush-to-zero and denormals-are-zero and restores the previous mode on exit.

#include <xmmintrin.h>

namespace orvane::bridge {

/// Flush-to-zero and denormals-are-zero for the lifetime of the guard.
class DenormalGuard {
 public:
  DenormalGuard() noexcept : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | FTZ | DAZ); }
  ~DenormalGuard() { _mm_setcsr(saved_); }
  DenormalGuard(const DenormalGuard&) = delete;
  DenormalGuard& operator=(const DenormalGuard&) = delete;

 private:
  static constexpr unsigned FTZ = 0x8000;
  static constexpr unsigned DAZ = 0x0040;
  unsigned saved_;
};

}  // namespace orvane::bridge
