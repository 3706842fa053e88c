#include "marl/dsp/crush_kernel.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include "marl/crush_exact.h"

namespace marl::dsp {
namespace {

// The scalar quantiser in the kernels' calling form, so one test holds it to the same bar.
void scalar_lanes(const Prepared& p, const CrushLanes& job) noexcept {
  for (uint32_t i = 0; i < job.n; ++i) {
    const float d = job.drive ? job.drive[i] : job.drive_ramp.at(i);
    const float wet = job.centre ? p.crush(job.x[i] - job.centre[i], d) + job.centre[i] : p.crush(job.x[i], d);
    if (!job.dry) {
      job.out[i] = wet;
      continue;
    }
    const float m = job.mix.at(i);
    const float first = job.dry[i];
    const float second = job.dry2 ? job.dry2[i] : 0.0f;
    job.out[i] = first * (1.0f - m) + wet * m;
    if (job.dry2) job.out2[i] = second * (1.0f - m) + wet * m;
  }
}

std::vector<NamedKernel> with_scalar() {
  std::vector<NamedKernel> all{{"scalar", scalar_lanes, nullptr}};
  for (const NamedKernel& k : crush_kernels()) all.push_back(k);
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

// How often a float evaluation may land more than 1e-5 from the exact value: only where a
// sample sits within a few float roundings of a hard step's edge, which at L levels is
// about L · 2^-22 of uniformly spread samples (every float evaluation, including the
// libm power function, has that). So: 1 in 10^4, or that share where the grid is finer.
double allowed_share(const Prepared& p) { return std::max(1e-4, static_cast<double>(p.levels_hi) * 0x1p-22); }

struct Accuracy {
  double worst_steps = 0.0;  // the largest error in units of the allowed step
  uint64_t far = 0;          // samples more than 1e-5 from the exact value
  uint64_t samples = 0;
};

// One setting over `n` random lanes at random drives and centres.
void measure(CrushKernel kernel, const Prepared& p, std::mt19937& rng, uint32_t n, Accuracy& acc) {
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  std::vector<float> x(n), drive(n), centre(n), out(n);
  for (uint32_t i = 0; i < n; ++i) {
    x[i] = random_sample(rng);
    drive[i] = std::pow(10.0f, 2.0f * u(rng) - 1.0f);
    centre[i] = u(rng) - 0.5f;
  }
  const bool centred = rng() % 2 == 0;
  kernel(p, {.x = x.data(), .drive = drive.data(), .centre = centred ? centre.data() : nullptr, .out = out.data(), .n = n});
  for (uint32_t i = 0; i < n; ++i) {
    const double c = centred ? centre[i] : 0.0;
    const double xi = centred ? static_cast<double>(x[i] - centre[i]) : x[i];
    const double exact = exact::crush(p, xi, drive[i]) + c;
    const double error = std::fabs(out[i] - exact);
    const double steps = error / (exact::one_step(p, xi, drive[i]) + std::fabs(c) * 0x1p-23);
    acc.worst_steps = std::max(acc.worst_steps, std::isnan(error) ? 1e9 : steps);
    acc.far += error > 1e-5 * std::max(1.0, std::fabs(exact));
    ++acc.samples;
  }
}

// The principled bar for every evaluation: each sample within one quantiser step of the
// formulas evaluated exactly, and almost all within 1e-5.
TEST(CrushKernel, StaysWithinOneStepOfTheExactFormulas) {
  struct Setting {
    const char* name;
    float gamma_knob, bits, smoothing;
  };
  const Setting table[] = {
      {"defaults", 0.0f, 4.0f, 0.0f},       {"gamma knob -1", -1.0f, 4.0f, 0.0f},
      {"gamma knob -0.5", -0.5f, 6.0f, 0.0f}, {"gamma knob 0.3", 0.3f, 8.0f, 0.0f},
      {"gamma knob 1", 1.0f, 4.0f, 0.0f},   {"4.5 bits, smoothing 20, gamma -1", -1.0f, 4.5f, 0.2f},
      {"16 bits, gamma 2", 0.30103f, 16.0f, 0.0f}, {"1 bit, smoothing 50", -0.2f, 1.0f, 0.5f},
      {"12.3 bits, smoothing 100", 0.7f, 12.3f, 1.0f},
  };
  for (const NamedKernel& k : with_scalar()) {
    SCOPED_TRACE(k.name);
    std::mt19937 rng(7);
    double worst = 0.0;
    double worst_share = 0.0;
    const auto check = [&](const char* name, const Prepared& p, uint32_t lanes, int rounds) {
      Accuracy acc;
      for (int round = 0; round < rounds; ++round) measure(k.kernel, p, rng, lanes, acc);
      const double share = static_cast<double>(acc.far) / static_cast<double>(acc.samples);
      worst = std::max(worst, acc.worst_steps);
      worst_share = std::max(worst_share, share / allowed_share(p));
      ASSERT_LE(acc.worst_steps, 1.0) << name << ": gamma " << p.gamma << " levels " << p.levels_lo << "/"
                                      << p.levels_hi << " hardness " << p.hardness << " symmetric " << p.symmetric;
      ASSERT_LE(share, allowed_share(p)) << name << ": gamma " << p.gamma << " levels " << p.levels_lo << "/"
                                         << p.levels_hi << " hardness " << p.hardness;
    };
    for (const Setting& s : table) {
      for (bool symmetric : {false, true}) {
        check(s.name,
              Prepared(CrushSettings{.gamma = std::pow(10.0f, s.gamma_knob), .bits = s.bits,
                                     .smoothing = s.smoothing, .symmetric = symmetric}),
              4096, 25);
      }
    }
    for (int round = 0; round < 400; ++round) check("random", random_prepared(rng), 1 + rng() % 64, 40);
    std::printf("[ %s ] worst error %.3g of a step; share beyond 1e-5 at most %.3g of the allowance\n", k.name,
                worst, worst_share);
  }
}

TEST(CrushKernel, TheYardstickIsTheLiteralFormulaRearranged) {
  // Wherever the literal double form keeps its digits (w well above 1e-16), the middle-based
  // form the accuracy test uses must give the same result.
  std::mt19937 rng(5);
  for (int round = 0; round < 200; ++round) {
    const Prepared p = random_prepared(rng);
    for (int i = 0; i < 200; ++i) {
      const double x = std::uniform_real_distribution<double>(-1.2, 1.2)(rng);
      const double drive = std::pow(10.0, std::uniform_real_distribution<double>(-1.0, 1.0)(rng));
      if (std::pow(std::min(std::fabs(x) * drive, 1.0), 1.0 / p.gamma) < 1e-6) continue;
      ASSERT_NEAR(exact::crush(p, x, drive), exact::crush_literal(p, x, drive), 1e-9)
          << "x " << x << " drive " << drive << " gamma " << p.gamma << " levels " << p.levels_lo;
    }
  }
}

TEST(CrushKernel, PowerFunctionErrorBound) {
  // Relative error against double precision: 2^-21 plus the rounding of y · log2 x, whose
  // size grows with it. Bases and exponents cover what the quantiser feeds it.
  for (const NamedKernel& k : crush_kernels()) {
    SCOPED_TRACE(k.name);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const uint32_t n = 1 << 16;
    std::vector<float> x(n), y(n), out(n);
    for (uint32_t i = 0; i < n; ++i) {
      x[i] = i % 4 == 0 ? std::pow(2.0f, -40.0f * u(rng)) : 21.0f * u(rng);
      y[i] = std::pow(10.0f, 2.0f * u(rng) - 1.0f);
    }
    k.pow(x.data(), y.data(), out.data(), n);
    double worst = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
      const double exact = std::pow(static_cast<double>(x[i]), static_cast<double>(y[i]));
      if (exact < 0x1p-125) {
        EXPECT_LE(out[i], 0x1p-124) << x[i] << "^" << y[i];
        continue;
      }
      const double z = std::fabs(y[i] * std::log2(static_cast<double>(x[i])));
      const double relative = std::fabs(out[i] - exact) / exact / (0x1p-21 + z * 0x1p-23);
      worst = std::max(worst, relative);
      ASSERT_LE(relative, 1.0) << x[i] << "^" << y[i] << " gives " << out[i] << ", not " << exact;
    }
    const float zeros[16] = {};
    const float ones[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    float zero_out[16];
    k.pow(zeros, ones, zero_out, 16);
    for (float v : zero_out) EXPECT_EQ(v, 0.0f);
    std::printf("[ %s ] power function: worst error %.3g of the bound\n", k.name, worst);
  }
}

TEST(CrushKernel, StraightCurveIsBitExact) {
  // With gamma 1 no power function runs, so nothing may differ from the scalar code at all.
  for (const NamedKernel& k : crush_kernels()) {
    SCOPED_TRACE(k.name);
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
      Prepared p = random_prepared(rng);
      p.gamma = p.inv_gamma = 1.0f;
      const uint32_t n = 1 + rng() % 40;
      std::vector<float> x(n), drive(n, 1.0f + static_cast<float>(round % 9)), out(n);
      for (float& v : x) v = random_sample(rng);
      k.kernel(p, {.x = x.data(), .drive = drive.data(), .out = out.data(), .n = n});
      for (uint32_t i = 0; i < n; ++i) {
        ASSERT_EQ(std::bit_cast<uint32_t>(out[i]), std::bit_cast<uint32_t>(p.crush(x[i], drive[i])))
            << "x " << x[i] << " drive " << drive[i];
      }
    }
  }
}

TEST(CrushKernel, GlidesAndTheMixMatchTheScalarFormBitForBit) {
  // The drive and wet share glide inside the lanes and the dry signal is mixed in the same
  // call, in place and into a second channel; at gamma 1 every lane must equal the scalar
  // form exactly, wherever the call starts in its control block and however long it is.
  struct Row {
    const char* what;
    bool drive_ramp, centred, second;
  };
  const Row rows[] = {
      {"gain glide, one channel", true, false, false},
      {"gain glide, one wet into two channels", true, false, true},
      {"detector drive and centre", false, true, false},
      {"detector drive, one wet into two channels", false, true, true},
  };
  for (const NamedKernel& k : crush_kernels()) {
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << k.name << ", " << row.what);
      std::mt19937 rng(13);
      std::uniform_real_distribution<float> u(0.0f, 1.0f);
      for (int round = 0; round < 200; ++round) {
        Prepared p = random_prepared(rng);
        p.gamma = p.inv_gamma = 1.0f;
        const uint32_t n = 1 + rng() % 40;
        const auto first = static_cast<uint32_t>(1 + rng() % 32);
        std::vector<float> x(n), drive(n), centre(n), left(n), right(n);
        for (uint32_t i = 0; i < n; ++i) {
          x[i] = random_sample(rng);
          drive[i] = 0.1f + 4.0f * u(rng);
          centre[i] = u(rng) - 0.5f;
          left[i] = random_sample(rng);
          right[i] = random_sample(rng);
        }
        const auto job = [&](std::vector<float>& l, std::vector<float>& r) {
          return CrushLanes{.x = x.data(),
                            .drive = row.drive_ramp ? nullptr : drive.data(),
                            .drive_ramp = {0.5f + u(rng), (u(rng) - 0.5f) * 0.1f, first},
                            .centre = row.centred ? centre.data() : nullptr,
                            .out = l.data(),
                            .dry = l.data(),
                            .mix = {u(rng), (u(rng) - 0.5f) * 0.05f, first},
                            .dry2 = row.second ? r.data() : nullptr,
                            .out2 = row.second ? r.data() : nullptr,
                            .n = n};
        };
        std::vector<float> fast_left = left, fast_right = right, slow_left = left, slow_right = right;
        const std::mt19937 before = rng;
        k.kernel(p, job(fast_left, fast_right));
        rng = before;  // the same ramps for both
        scalar_lanes(p, job(slow_left, slow_right));
        for (uint32_t i = 0; i < n; ++i) {
          ASSERT_EQ(std::bit_cast<uint32_t>(fast_left[i]), std::bit_cast<uint32_t>(slow_left[i])) << "lane " << i;
          ASSERT_EQ(std::bit_cast<uint32_t>(fast_right[i]), std::bit_cast<uint32_t>(slow_right[i])) << "lane " << i;
        }
      }
    }
  }
}

TEST(CrushKernel, HeldGainsAndEveryGridMatchTheScalarFormBitForBit) {
  // A gain that does not glide and the grids' level counts are divisors every lane shares;
  // whatever form the kernels give those divisions, each lane must round as the scalar
  // division does, at every depth, on both grids, over many drives and samples.
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  const uint32_t n = 1 << 12;
  std::vector<float> x(n), fast(n), slow(n);
  for (const NamedKernel& k : crush_kernels()) {
    for (float bits = 1.0f; bits <= 16.0f; bits += 0.5f) {
      for (bool symmetric : {false, true}) {
        SCOPED_TRACE(testing::Message() << k.name << ", " << bits << " bits, symmetric " << symmetric);
        const Prepared p(CrushSettings{.bits = bits, .smoothing = u(rng) < 0.5f ? 0.0f : u(rng), .symmetric = symmetric});
        for (float& v : x) v = random_sample(rng);
        const LaneRamp held{std::pow(10.0f, u(rng) * 1.2f - 0.2f), 0.0f, 1};
        k.kernel(p, {.x = x.data(), .drive_ramp = held, .out = fast.data(), .n = n});
        scalar_lanes(p, {.x = x.data(), .drive_ramp = held, .out = slow.data(), .n = n});
        for (uint32_t i = 0; i < n; ++i) {
          ASSERT_EQ(std::bit_cast<uint32_t>(fast[i]), std::bit_cast<uint32_t>(slow[i]))
              << "x " << x[i] << " drive " << held.base;
        }
      }
    }
  }
}

TEST(CrushKernel, EveryLengthAndInPlace) {
  // Lengths around the vector widths exercise the padded tail; out may be the input.
  const Prepared p(CrushSettings{.gamma = 1.7f, .bits = 5.5f, .smoothing = 0.3f});
  for (const NamedKernel& k : crush_kernels()) {
    for (uint32_t n = 0; n <= 35; ++n) {
      SCOPED_TRACE(testing::Message() << k.name << " n " << n);
      std::vector<float> x(n), drive(n, 2.0f);
      for (uint32_t i = 0; i < n; ++i) x[i] = 0.9f * std::sin(0.7f * static_cast<float>(i + 1));
      std::vector<float> buffer = x;
      k.kernel(p, {.x = buffer.data(), .drive = drive.data(), .out = buffer.data(), .n = n});
      for (uint32_t i = 0; i < n; ++i) EXPECT_NEAR(buffer[i], p.crush(x[i], 2.0f), 1e-5f);
    }
  }
}

}  // namespace
}  // namespace marl::dsp
