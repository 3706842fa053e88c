#pragma once
// Denormal numbers make x86 arithmetic many times slower. Audio code that may be called
// with the host's floating-point mode holds one of these for the duration of the call:
// it sets flush-to-zero and denormals-are-zero and restores the previous mode on exit.
// Writing the control register waits for the floating-point work in flight, so a guard
// inside another (or on a host thread that already flushes) leaves the register alone.

#include <xmmintrin.h>

namespace orvane::bridge {

/// Flush-to-zero and denormals-are-zero for the lifetime of the guard.
class DenormalGuard {
 public:
  DenormalGuard() noexcept : saved_(_mm_getcsr()), changed_((saved_ & MODE) != MODE) {
    if (changed_) _mm_setcsr(saved_ | MODE);
  }
  ~DenormalGuard() {
    if (changed_) _mm_setcsr(saved_);
  }
  DenormalGuard(const DenormalGuard&) = delete;
  DenormalGuard& operator=(const DenormalGuard&) = delete;

 private:
  static constexpr unsigned FTZ = 0x8000;
  static constexpr unsigned DAZ = 0x0040;
  static constexpr unsigned MODE = FTZ | DAZ;
  unsigned saved_;
  bool changed_;
};

}  // namespace orvane::bridge
