/*
 * Scans forward once, overwriting its candidate so that the newest armed crossing wins.
 */
#include "core/trigger.h"

#include <optional>

namespace orvane::core {

size_t trigger(std::span<const float> samples, size_t window, float threshold) {
  if (samples.size() <= window) return 0;
  const size_t last_start = samples.size() - window;
  bool armed = false;
  std::optional<size_t> found;
  for (size_t i = 1; i <= last_start; ++i) {
    const float before = samples[i - 1];
    if (before < -threshold) armed = true;
    // With threshold 0.1, samples −0.2, −0.05, 0.02 arm on the first and trigger at index 2.
    if (armed && before < 0.0f && samples[i] >= 0.0f) {
      found = i;
      armed = false;
    }
  }
  return found.value_or(last_start);
}

}  // namespace orvane::core
