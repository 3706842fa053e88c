#include "marl/dsp/crush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace marl::dsp {
namespace crush_test {

constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();

struct CrushCase {
  const char* name;
  CrushSettings settings;
  float x;
  float drive;
  float expected;
};

// Default settings: 4 bits, gamma 1, hard steps, asymmetric.
CrushSettings with(float gamma, float bits, float smoothing, bool symmetric) {
  // The drive set here stays at 1; the tests vary drive through the second argument of `crush`
  // instead.
  return {.drive = 1.0f, .gamma = gamma, .bits = bits, .smoothing = smoothing, .symmetric = symmetric};
}
const CrushSettings DEFAULTS = with(1.0f, 4.0f, 0.0f, false);

TEST(Crush, KnownValues) {
  // The asymmetric 4-bit grid has 15 steps over -1..1: 0.5 maps to 0.75 · 15 = 11.25, rounds to 11
  // and returns as 22/15 - 1 = 7/15. The symmetric grid rounds 0.5 · 15 = 7.5 up to 8. Near zero
  // the result is mixed with the input by |x| / 0.05, so 0.01 gives 0.8 · 0.01 + 0.2 / 15 =
  // 0.021333. Gamma 2 takes the root first, rounds 0.7071 to 11/15, then squares it.
  const CrushCase cases[] = {
      {"half rounds to 7/15", DEFAULTS, 0.5f, 1.0f, 7.0f / 15.0f},
      {"negative half mirrors", DEFAULTS, -0.5f, 1.0f, -7.0f / 15.0f},
      {"0.3 rounds to 5/15", DEFAULTS, 0.3f, 1.0f, 5.0f / 15.0f},
      {"near zero blends into the input", DEFAULTS, 0.01f, 1.0f, 0.021333f},
      {"zero", DEFAULTS, 0.0f, 1.0f, 0.0f},
      {"NaN gives zero", DEFAULTS, NAN_F, 1.0f, 0.0f},
      {"symmetric grid", with(1.0f, 4.0f, 0.0f, true), 0.5f, 1.0f, 8.0f / 15.0f},
      {"bits 4.5 halfway between 4 and 5 bits", with(1.0f, 4.5f, 0.0f, false), 0.5f, 1.0f, 0.47527f},
      {"smoothing 0.5 is the smoothstep", with(1.0f, 4.0f, 0.5f, false), 0.5f, 1.0f, 0.4875f},
      {"smoothing 1 passes through", with(1.0f, 4.0f, 1.0f, false), 0.5f, 1.0f, 0.5f},
      {"drive 2 uses the whole grid", DEFAULTS, 0.5f, 2.0f, 0.5f},
      {"drive 2 clips at 1/drive", DEFAULTS, 0.8f, 2.0f, 0.5f},
      {"gamma 2", with(2.0f, 4.0f, 0.0f, false), 0.5f, 1.0f, 0.53778f},
      {"1 bit asymmetric: up", with(1.0f, 1.0f, 0.0f, false), 0.3f, 1.0f, 1.0f},
      {"1 bit asymmetric: down", with(1.0f, 1.0f, 0.0f, false), -0.3f, 1.0f, -1.0f},
      {"1 bit asymmetric: near-zero blend", with(1.0f, 1.0f, 0.0f, false), 0.04f, 1.0f, 0.808f},
      {"1 bit asymmetric at drive 4", with(1.0f, 1.0f, 0.0f, false), 0.1f, 4.0f, 0.25f},
      {"1 bit symmetric: below half", with(1.0f, 1.0f, 0.0f, true), 0.3f, 1.0f, 0.0f},
      {"1 bit symmetric: above half", with(1.0f, 1.0f, 0.0f, true), 0.6f, 1.0f, 1.0f},
      {"infinite input clips", DEFAULTS, std::numeric_limits<float>::infinity(), 1.0f, 1.0f},
      {"NaN drive counts as the smallest drive", with(1.0f, 4.0f, 1.0f, true), 0.5f, NAN_F, 0.5f},
  };
  for (const CrushCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The tolerance leaves room for the expected values that are written with five or so digits.
    EXPECT_NEAR(Prepared(c.settings).crush(c.x, c.drive), c.expected, 2e-5f);
  }
}

TEST(Crush, WithoutQuantisationItIsTheIdentityBelowFullScale) {
  // Smoothing 1 switches the steps off; gamma and drive must then cancel out, also for tiny
  // inputs on the asymmetric grid at curves far below 1 (u^10 there is far below the float
  // resolution of the grid's middle at 0.5).
  struct Row {
    float gamma;
    bool symmetric;
  };
  const Row rows[] = {{0.1f, true},  {0.5f, true},  {1.0f, true},  {2.0f, true},  {10.0f, true},
                      {0.1f, false}, {0.5f, false}, {1.0f, false}, {2.0f, false}, {10.0f, false}};
  for (const Row& r : rows) {
    // The fractional bit depth brings in two grids, so both must pass the input through.
    const Prepared p(with(r.gamma, 7.3f, 1.0f, r.symmetric));
    for (float drive : {1.0f, 3.0f, 10.0f}) {
      // At drive 10 the sweep still stays below full scale (0.1 · 10 = 1), so clipping cannot
      // disturb the identity.
      for (float x = -0.099f; x <= 0.1f; x += 0.00731f) {
        SCOPED_TRACE(testing::Message() << "gamma " << r.gamma << " symmetric " << r.symmetric
                                        << " drive " << drive << " x " << x);
        EXPECT_NEAR(p.crush(x, drive), x, 2e-6f);
      }
    }
  }
}

// Inputs up to ±3 drive the quantiser far into clipping, where the ceiling is 1/drive, for example
// 0.4 at drive 2.5. The relative slack of 1e-6 covers float rounding.
TEST(Crush, OutputNeverExceedsFullScaleOverDrive) {
  const Prepared p(with(0.3f, 2.7f, 0.2f, false));
  for (float drive : {1.0f, 2.5f, 10.0f}) {
    for (float x = -3.0f; x <= 3.0f; x += 0.0137f) {
      EXPECT_LE(std::fabs(p.crush(x, drive)), 1.0f / drive * (1.0f + 1e-6f)) << x << " at " << drive;
    }
  }
}

TEST(Prepared, DerivesTheGrids) {
  struct Row {
    float bits;
    float lo;
    float hi;
    float frac;
  };
  // Levels are 2^bits - 1 for the whole bit depths on either side: 4.5 gives 15 and 31, mixed by
  // 0.5. A whole depth uses one grid twice. Depths are held to 1..16, and NaN counts as 1.
  const Row rows[] = {
      {1.0f, 1.0f, 1.0f, 0.0f},       {4.0f, 15.0f, 15.0f, 0.0f},  {4.5f, 15.0f, 31.0f, 0.5f},
      {16.0f, 65535.0f, 65535.0f, 0}, {0.2f, 1.0f, 1.0f, 0.0f},    {40.0f, 65535.0f, 65535.0f, 0},
      {NAN_F, 1.0f, 1.0f, 0.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.bits);
    const Prepared p(with(1.0f, r.bits, 0.0f, false));
    EXPECT_EQ(p.levels_lo, r.lo);
    EXPECT_EQ(p.levels_hi, r.hi);
    EXPECT_EQ(p.frac, r.frac);
  }
}

TEST(Prepared, ClampsTheCurveAndSmoothing) {
  // Smoothing 3 is held to 1, which leaves hardness 0; below, smoothing -1 is held to 0 and gives
  // hardness 1.
  const Prepared steep(with(50.0f, 4.0f, 3.0f, true));
  EXPECT_EQ(steep.gamma, 10.0f);
  EXPECT_EQ(steep.inv_gamma, 0.1f);
  EXPECT_EQ(steep.hardness, 0.0f);
  EXPECT_TRUE(steep.symmetric);

  const Prepared flat(with(0.0f, 4.0f, -1.0f, false));
  EXPECT_EQ(flat.gamma, 0.1f);
  EXPECT_EQ(flat.hardness, 1.0f);

  // A NaN knob must not turn the whole curve into NaN.
  const Prepared unknown(with(NAN_F, NAN_F, NAN_F, false));
  EXPECT_FALSE(std::isnan(unknown.crush(0.5f, 1.0f)));
}

}  // namespace crush_test
}  // namespace marl::dsp
