#include "core/trigger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace orvane::core {
namespace trigger_test {

std::vector<float> samples(size_t n, const std::function<float(size_t)>& at) {
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = at(i);
  return out;
}

// A sine of period 100 whose rising crossings fall between samples 36 and 37, 136 and 137...
float sine_rising_at_37(size_t i) {
  return std::sin(2.0f * std::numbers::pi_v<float> * (static_cast<float>(i) - 36.5f) / 100.0f);
}

TEST(Trigger, StartsAtTheNewestRisingCrossingAfterADip) {
  struct Row {
    const char* what;
    std::vector<float> samples;
    size_t window;
    size_t start;
  };
  // With 4096 samples and a window of 1024 the last possible start is 4096 - 1024 = 3072. The sine
  // crosses at 3036.5, so sample 3037 is taken; the next crossing, at 3137, is too late.
  const Row rows[] = {
      {"a sine: the last crossing at or before 3072", samples(4096, sine_rising_at_37), 1024, 3037},
      {"all positive: the newest window", samples(4096, [](size_t) { return 0.5f; }), 1024, 3072},
      {"noise inside the threshold never arms",
       samples(4096, [](size_t i) { return i % 2 ? 0.005f : -0.005f; }), 1024, 3072},
      {"a crossing whose dip was too shallow is skipped",
       {-0.5f, 0.5f, -0.005f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 2, 1},
      {"a crossing disarms: a shallow dip after it does not fire again",
       {0.5f, -0.5f, 0.2f, -0.005f, 0.3f, 0.5f, 0.5f, 0.5f}, 2, 2},
      {"armed by a deep dip, the crossing from a shallow negative fires", {-0.5f, -0.005f, 0.3f, 0.5f, 0.5f, 0.5f}, 2,
       2},
      {"a crossing that leaves no whole window is not taken", {0.5f, 0.5f, 0.5f, -0.5f, 0.5f}, 2, 3},
      {"no longer than the window", samples(1024, sine_rising_at_37), 1024, 0},
      {"empty", {}, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(trigger(row.samples, row.window, 0.01f), row.start);
  }
}

}  // namespace trigger_test
}  // namespace orvane::core
