#include "bridge/peak.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace orvane::bridge {
namespace peak_test {

constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float TINY = std::numeric_limits<float>::denorm_min();

// The rule written the plain way: a magnitude replaces the peak only when it is greater.
float plain_peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (const float s : samples) peak = std::fabs(s) > peak ? std::fabs(s) : peak;
  return peak;
}

// `length` zeros with `value` at `at`: places the winner in every vector lane, in the
// unrolled body, in the single-vector steps and in the scalar tail.
std::vector<float> one_at(uint32_t length, uint32_t at, float value) {
  std::vector<float> samples(length, 0.0f);
  samples[at] = value;
  return samples;
}

TEST(Peak, EveryFormKeepsTheRuleAtTheEdges) {
  struct Case {
    const char* name;
    std::vector<float> samples;
    float expected;
  };
  const Case cases[] = {
      {"no samples", {}, 0.0f},
      {"negative zero reads as zero", {-0.0f, -0.0f}, 0.0f},
      {"the smallest denormal", {0.0f, -TINY}, TINY},
      {"a negative sample wins by magnitude", {0.25f, -0.75f, 0.5f}, 0.75f},
      {"an infinity wins", {1.0f, -INF, 2.0f}, INF},
      {"NaNs never win", {NAN_F, 0.5f, NAN_F, -0.25f}, 0.5f},
      {"a block of NaNs has no peak", std::vector<float>(40, NAN_F), 0.0f},
      {"a NaN in every lane of the body", [] {
         std::vector<float> s(64, NAN_F);
         s[63] = -0.125f;
         return s;
       }(), 0.125f},
      {"the last of 31 (the tail)", one_at(31, 30, -3.0f), 3.0f},
      {"the last of 39 (after one vector step)", one_at(39, 38, 3.0f), 3.0f},
      {"lane 7 of the fourth vector of 256", one_at(256, 31, -2.0f), 2.0f},
      {"the last of 256", one_at(256, 255, 4.0f), 4.0f},
  };
  for (const NamedPeakForm& form : peak_forms()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(form.name) + ": " + c.name);
      const float peak = form.form(c.samples.data(), static_cast<uint32_t>(c.samples.size()));
      EXPECT_EQ(std::bit_cast<uint32_t>(peak), std::bit_cast<uint32_t>(c.expected)) << peak;
    }
  }
}

TEST(Peak, EveryFormGivesThePlainLoopsBitsAtEveryLength) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> level(-1.0f, 1.0f);
  std::bernoulli_distribution sprinkle(0.05);
  for (uint32_t length = 0; length <= 300; ++length) {
    std::vector<float> samples(length);
    for (float& s : samples) s = sprinkle(rng) ? NAN_F : level(rng);
    const float expected = plain_peak(samples);
    for (const NamedPeakForm& form : peak_forms()) {
      SCOPED_TRACE(std::string(form.name) + ", length " + std::to_string(length));
      EXPECT_EQ(std::bit_cast<uint32_t>(form.form(samples.data(), length)), std::bit_cast<uint32_t>(expected));
    }
    EXPECT_EQ(std::bit_cast<uint32_t>(peak_of(samples.data(), length)), std::bit_cast<uint32_t>(expected));
  }
}

TEST(Peak, TheWidestFormThisCpuRunsIsTheOneUsed) {
  // The baseline is always there; a wider one only where the CPU has it.
  ASSERT_FALSE(peak_forms().empty());
  EXPECT_STREQ(peak_forms().front().name, "sse2");
  __builtin_cpu_init();
  EXPECT_EQ(peak_forms().size(), __builtin_cpu_supports("avx2") ? 2u : 1u);
}

}  // namespace peak_test
}  // namespace orvane::bridge
