#include "native/shell/clock.h"

#include <chrono>

namespace orvane::native {

double clock_ms() {
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point ORIGIN = Clock::now();
  return std::chrono::duration<double, std::milli>(Clock::now() - ORIGIN).count();
}

}  // namespace orvane::native
