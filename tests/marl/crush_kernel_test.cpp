#include "marl/dsp/crush_kernel.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

namespace marl::dsp {
namespace {

struct NamedKernel {
  const char* name;
  CrushKernel kernel;
};

std::vector<NamedKernel> kernels() {
  std::vector<NamedKernel> all{{"sse2", crush_lanes_sse2}};
  if (cpu_has_avx2()) all.push_back({"avx2", crush_lanes_avx2});
  return all;
}

// Inputs that reach every branch: ordinary samples, tiny ones near the blend, exact zeros,
// overloads, NaN and infinities.
float random_sample(std::mt19937& rng) {
  std::uniform_real_distribution<float> u(-1.5f, 1.5f);
  switch (rng() % 16) {
    case 0: return 0.0f;
    case 1: return u(rng) * 0.01f;
    case 2: return std::numeric_limits<float>::quiet_NaN();
    case 3: return (rng() % 2 ? 1.0f : -1.0f) * std::numeric_limits<float>::infinity();
    case 4: return u(rng) * 8.0f;
    default: return u(rng);
  }
}

Prepared random_prepared(std::mt19937& rng) {
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  const float smoothings[] = {0.0f, 0.0f, 0.2f, 0.5f, 0.8f, 1.0f, u(rng)};
  const float bits = rng() % 3 == 0 ? std::floor(1.0f + 15.0f * u(rng)) : 1.0f + 15.0f * u(rng);
  return Prepared(CrushSettings{.gamma = rng() % 4 == 0 ? 1.0f : std::pow(10.0f, 2.0f * u(rng) - 1.0f),
                                .bits = bits,
                                .smoothing = smoothings[rng() % 7],
                                .symmetric = rng() % 2 == 0});
}

// The largest difference between a kernel and the scalar quantiser over random lanes.
float largest_deviation(CrushKernel kernel, const Prepared& p, std::mt19937& rng, uint32_t n,
                        bool centred) {
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  std::vector<float> x(n), drive(n), centre(n), out(n);
  for (uint32_t i = 0; i < n; ++i) {
    x[i] = random_sample(rng);
    drive[i] = std::pow(10.0f, 2.5f * u(rng) - 1.0f);
    centre[i] = u(rng) - 0.5f;
  }
  kernel(p, x.data(), drive.data(), centred ? centre.data() : nullptr, out.data(), n);
  float worst = 0.0f;
  for (uint32_t i = 0; i < n; ++i) {
    const float expected = centred ? p.crush(x[i] - centre[i], drive[i]) + centre[i] : p.crush(x[i], drive[i]);
    const float deviation = std::fabs(out[i] - expected);
    if (!(deviation <= worst)) worst = deviation;  // a NaN mismatch counts as the worst
  }
  return worst;
}

TEST(CrushKernel, AgreesWithTheScalarQuantiser) {
  for (const NamedKernel& k : kernels()) {
    SCOPED_TRACE(k.name);
    std::mt19937 rng(7);
    float worst = 0.0f;
    for (int round = 0; round < 2000; ++round) {
      const Prepared p = random_prepared(rng);
      const float d = largest_deviation(k.kernel, p, rng, 1 + rng() % 64, rng() % 2 == 0);
      ASSERT_LE(d, 1e-5f) << "gamma " << p.gamma << " levels " << p.levels_lo << "/" << p.levels_hi
                          << " hardness " << p.hardness << " symmetric " << p.symmetric;
      worst = std::max(worst, d);
    }
    std::printf("[ %s ] largest deviation from the scalar quantiser: %g\n", k.name, worst);
  }
}

TEST(CrushKernel, HardStepEdgesDecideLikeTheScalarQuantiser) {
  // Inputs whose curve position lands on the rounding edge between two levels: a last-bit
  // difference of the power function alone would move them a whole step.
  for (const NamedKernel& k : kernels()) {
    for (bool symmetric : {true, false}) {
      SCOPED_TRACE(testing::Message() << k.name << " symmetric " << symmetric);
      const Prepared p(CrushSettings{.gamma = 2.0f, .bits = 8.0f, .symmetric = symmetric});
      std::vector<float> x;
      for (int level = 0; level < 255; ++level) {
        const float v = (static_cast<float>(level) + 0.5f) / 255.0f;
        const float w = symmetric ? v : 2.0f * v - 1.0f;
        float edge = std::pow(std::fabs(w), p.gamma);
        for (int ulp = 0; ulp < 4; ++ulp) edge = std::nextafter(edge, 0.0f);
        for (int ulp = 0; ulp < 8; ++ulp, edge = std::nextafter(edge, 1.0f)) x.push_back(edge);
      }
      std::vector<float> drive(x.size(), 1.0f), out(x.size());
      k.kernel(p, x.data(), drive.data(), nullptr, out.data(), static_cast<uint32_t>(x.size()));
      for (size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(out[i], p.crush(x[i], 1.0f), 1e-5f) << x[i];
    }
  }
}

TEST(CrushKernel, StraightCurveIsBitExact) {
  // With gamma 1 both power functions return their input, so nothing may differ at all.
  for (const NamedKernel& k : kernels()) {
    SCOPED_TRACE(k.name);
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
      Prepared p = random_prepared(rng);
      p.gamma = p.inv_gamma = 1.0f;
      const uint32_t n = 1 + rng() % 40;
      std::vector<float> x(n), drive(n, 1.0f + static_cast<float>(round % 9)), out(n);
      for (float& v : x) v = random_sample(rng);
      k.kernel(p, x.data(), drive.data(), nullptr, out.data(), n);
      for (uint32_t i = 0; i < n; ++i) {
        ASSERT_EQ(std::bit_cast<uint32_t>(out[i]), std::bit_cast<uint32_t>(p.crush(x[i], drive[i])))
            << "x " << x[i] << " drive " << drive[i];
      }
    }
  }
}

TEST(CrushKernel, EveryLengthAndInPlace) {
  // Lengths around the vector widths exercise the padded tail; out may be the input.
  const Prepared p(CrushSettings{.gamma = 1.7f, .bits = 5.5f, .smoothing = 0.3f});
  for (const NamedKernel& k : kernels()) {
    for (uint32_t n = 0; n <= 19; ++n) {
      SCOPED_TRACE(testing::Message() << k.name << " n " << n);
      std::vector<float> x(n), drive(n, 2.0f);
      for (uint32_t i = 0; i < n; ++i) x[i] = 0.9f * std::sin(0.7f * static_cast<float>(i + 1));
      std::vector<float> buffer = x;
      k.kernel(p, buffer.data(), drive.data(), nullptr, buffer.data(), n);
      for (uint32_t i = 0; i < n; ++i) EXPECT_NEAR(buffer[i], p.crush(x[i], 2.0f), 1e-6f);
    }
  }
}

}  // namespace
}  // namespace marl::dsp
