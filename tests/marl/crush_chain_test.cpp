#include "marl/dsp/crush_chain.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <cmath>
#include <random>
#include <vector>

#include "marl/crush_reference.h"

namespace marl::dsp {
namespace crush_chain_test {

// With a tick every 32 frames this rate gives 1500 ticks per second, the figure behind the glide
// coefficients checked below.
constexpr float RATE = 48000.0f;

// Runs a chain the way the engine does: a tick before every 32 frames.
void render(Chain& chain, std::vector<float>& left, std::vector<float>* right) {
  // The block length comes from `left` alone, so `right` must be at least as long. A length that
  // is no multiple of the block ends in a shorter run, still with its own tick.
  for (size_t at = 0; at < left.size(); at += CONTROL_BLOCK) {
    chain.tick();
    const size_t n = std::min<size_t>(CONTROL_BLOCK, left.size() - at);
    if (right) {
      chain.run_two({left.data() + at, n}, {right->data() + at, n}, 0);
    } else {
      chain.run_one({left.data() + at, n}, 0);
    }
  }
}

// The fixed seed makes every run repeat the same samples, so a failure can be reproduced;
// different seeds give the two channels unrelated signals.
std::vector<float> noise(size_t n, uint32_t seed, float level = 0.8f) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(-level, level);
  std::vector<float> out(n);
  for (float& v : out) v = u(rng);
  return out;
}

TEST(Chain, ConstructionDerivesTheTimeConstants) {
  const Chain c(RATE);
  // An attack constant of 24 samples is 0.5 ms at 48 kHz.
  EXPECT_FLOAT_EQ(c.detectors[0].attack, std::exp(-1.0f / 24.0f));
  // The release is a per-sample factor that leaves a tenth after 0.115 s: 0.115 · 48000 = 5520
  // samples, and the factor to the power 5520 is 0.1.
  EXPECT_FLOAT_EQ(c.detectors[1].release, std::pow(0.1f, 1.0f / (0.115f * RATE)));
  EXPECT_EQ(c.detectors[0].range_coefficient, c.detectors[0].release);
  // 10 ms at 1500 ticks per second is 15 ticks.
  EXPECT_FLOAT_EQ(c.gain.coefficient, 1.0f - std::exp(-1.0f / 15.0f));
  EXPECT_EQ(c.mix.coefficient, c.gain.coefficient);
  EXPECT_EQ(c.bits.current, 4.0f);
  EXPECT_EQ(c.stereo, StereoMode::Linked);
  EXPECT_EQ(c.detect, DetectMode::Range);
}

TEST(Chain, FirstTickAfterResetLandsOnTheTargets) {
  Chain c(RATE);
  // The fields are set away from their defaults and the detectors made dirty, so that the checks
  // can tell a real reset from state that was never touched.
  c.gain.target = 2.0f;
  c.mix.target = 0.25f;
  c.decay = 0.5f;
  c.detectors[0].envelope = c.detectors[1].high = c.detectors[1].low = 0.7f;
  c.reset();
  EXPECT_EQ(c.detectors[0].envelope, 0.0f);
  EXPECT_EQ(c.detectors[1].high, 0.0f);
  EXPECT_EQ(c.detectors[1].low, 0.0f);

  c.tick();
  // A base on the target with a step of zero means that the whole block runs at the final value,
  // with no glide from the old one.
  EXPECT_EQ(c.gain_ramp.base, 2.0f);
  EXPECT_EQ(c.gain_ramp.step, 0.0f);
  EXPECT_EQ(c.mix_ramp.base, 0.25f);
  EXPECT_EQ(c.mix_ramp.step, 0.0f);
  // The changed decay reaches the coefficients through the tick: a tenth after 0.5 s, or 24000
  // samples. `decay_applied` must then match `decay`.
  EXPECT_FLOAT_EQ(c.detectors[1].release, std::pow(0.1f, 1.0f / (0.5f * RATE)));
  EXPECT_EQ(c.detectors[1].range_coefficient, c.detectors[1].release);
  EXPECT_EQ(c.decay_applied, 0.5f);
}

TEST(Chain, ControlsGlideAndSnap) {
  Chain c(RATE);
  c.gain.target = 3.0f;
  // No reset here, so the gain glides from its initial 1 towards 3. One tick covers `coefficient`
  // of the distance, about 0.0645 · 2 = 0.129, spread evenly over the block's 32 frames; half of
  // that is reached at frame 16.
  c.tick();
  const float coefficient = c.gain.coefficient;
  EXPECT_EQ(c.gain_ramp.base, 1.0f);
  EXPECT_FLOAT_EQ(c.gain_ramp.at(32), 1.0f + 2.0f * coefficient);
  EXPECT_FLOAT_EQ(c.gain_ramp.at(16), 1.0f + coefficient);
  // The glide ends: it snaps within 1e-6, or stalls a few ulps short where the remaining
  // step rounds away; either way the ramp stops moving.
  for (int i = 0; i < 1000; ++i) c.tick();
  // Near 3 floats lie 2.4e-7 apart, so a step of 0.0645 times the distance rounds away once less
  // than about 1.8e-6 remains, before the snap at 1e-6 can act. Hence a tolerance here instead of
  // equality.
  EXPECT_NEAR(c.gain.current, 3.0f, 4e-6f);
  EXPECT_EQ(c.gain_ramp.step, 0.0f);
  c.gain.target = 1.0f;
  for (int i = 0; i < 1000; ++i) c.tick();
  // Just above 1 the spacing is only 1.2e-7, so the steps survive until the snap takes over and
  // the target is hit exactly.
  EXPECT_EQ(c.gain.current, 1.0f);
}

TEST(Chain, SettledOnlyWhenATickWouldChangeNothing) {
  struct Row {
    const char* name;
    void (*arrange)(Chain&);
    bool settled;
  };
  const Row rows[] = {
      {"ticked at the defaults", [](Chain&) {}, true},
      {"reset, not ticked since", [](Chain& c) { c.reset(); }, false},
      {"a new gain target", [](Chain& c) { c.gain.target = 2.0f; }, false},
      {"a new curve target", [](Chain& c) { c.gamma_knob.target = 0.2f; }, false},
      {"a new depth target", [](Chain& c) { c.bits.target = 5.0f; }, false},
      {"a new smoothing target", [](Chain& c) { c.smoothing.target = 0.5f; }, false},
      {"a new mix target", [](Chain& c) { c.mix.target = 0.5f; }, false},
      {"gliding", [](Chain& c) { c.mix.target = 0.5f; c.tick(); }, false},
      {"the glide over", [](Chain& c) { c.mix.target = 0.5f; for (int i = 0; i < 2000; ++i) c.tick(); }, true},
      {"the other grid, not ticked since", [](Chain& c) { c.symmetric = true; }, false},
      {"a new decay", [](Chain& c) { c.decay = 0.3f; }, false},
      {"auto gain", [](Chain& c) { c.auto_gain = true; }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Chain c(RATE);
    c.tick();
    row.arrange(c);
    EXPECT_EQ(c.settled(), row.settled);
  }
}

TEST(Chain, TickDerivesTheQuantiser) {
  struct Row {
    const char* name;
    float gamma_knob, bits, smoothing;
    bool symmetric;
    Prepared expected;
  };
  // The gamma knob is the base-10 logarithm of gamma, so log10(2) gives 2. The last row shows the
  // limits: knob 3 ends at gamma 10, 99 bits at 16, and a smoothing of -2 acts as 0.
  const Row rows[] = {
      {"defaults", 0.0f, 4.0f, 0.0f, false, Prepared{}},
      {"gamma 2", std::log10(2.0f), 4.0f, 0.0f, false, Prepared(CrushSettings{.gamma = 2.0f})},
      {"fractional depth", 0.0f, 4.5f, 0.0f, false, Prepared(CrushSettings{.bits = 4.5f})},
      {"smoothstep, symmetric", 0.0f, 4.0f, 0.5f, true,
       Prepared(CrushSettings{.smoothing = 0.5f, .symmetric = true})},
      {"out of range", 3.0f, 99.0f, -2.0f, false, Prepared(CrushSettings{.gamma = 10.0f, .bits = 16.0f})},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Chain c(RATE);
    c.gamma_knob.target = r.gamma_knob;
    c.bits.target = r.bits;
    c.smoothing.target = r.smoothing;
    c.symmetric = r.symmetric;
    // Without the reset the tick would move each control only part of the way, and the quantiser
    // would be derived from values between the default and the row's.
    c.reset();
    c.tick();
    EXPECT_FLOAT_EQ(c.prepared.gamma, r.expected.gamma);
    EXPECT_FLOAT_EQ(c.prepared.inv_gamma, r.expected.inv_gamma);
    EXPECT_EQ(c.prepared.levels_lo, r.expected.levels_lo);
    EXPECT_EQ(c.prepared.levels_hi, r.expected.levels_hi);
    EXPECT_EQ(c.prepared.frac, r.expected.frac);
    EXPECT_EQ(c.prepared.hardness, r.expected.hardness);
    EXPECT_EQ(c.prepared.symmetric, r.expected.symmetric);
  }
}

TEST(Chain, StereoModesWithFixedGain) {
  std::vector<float> left = noise(96, 1);
  std::vector<float> right = noise(96, 2);
  // A default `Prepared` stands for the chain's own default controls, and the drive of 1 below for
  // its default gain with auto gain off. With a fixed gain there is no envelope to share, so
  // Linked must give the same result as Separate.
  const Prepared p;
  for (StereoMode mode : {StereoMode::Mono, StereoMode::Separate, StereoMode::Linked}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Chain c(RATE);
    c.stereo = mode;
    std::vector<float> l = left;
    std::vector<float> r = right;
    render(c, l, &r);
    for (size_t i = 0; i < l.size(); ++i) {
      if (mode == StereoMode::Mono) {
        const float mid = p.crush((left[i] + right[i]) / 2.0f, 1.0f);
        ASSERT_EQ(l[i], mid);
        ASSERT_EQ(r[i], mid);
      } else {
        ASSERT_EQ(l[i], p.crush(left[i], 1.0f));
        ASSERT_EQ(r[i], p.crush(right[i], 1.0f));
      }
    }
  }
}

TEST(Chain, LinkedPeakOnALeftOnlySignal) {
  // The shared envelope follows the mid signal, |L| / 2, so the left channel is driven to
  // twice its envelope, clips at the top of the grid and comes out at the envelope.
  Chain c(RATE);
  c.auto_gain = true;
  c.detect = DetectMode::Peak;
  // 4800 frames are 200 attack constants of 24 samples, long enough for the envelope to settle on
  // 0.25. The left channel is then driven to 0.5 / 0.25 = 2, clipped to 1 and scaled back to 0.25.
  std::vector<float> left(4800, 0.5f);
  std::vector<float> right(4800, 0.0f);
  render(c, left, &right);
  EXPECT_NEAR(c.detectors[0].envelope, 0.25f, 1e-6f);
  EXPECT_NEAR(left.back(), 0.25f, 1e-6f);
  EXPECT_EQ(right.back(), 0.0f);
  // Linked Peak detection uses the first detector alone, so the second must stay as it was
  // constructed.
  EXPECT_EQ(c.detectors[1].envelope, 0.0f);
}

TEST(Chain, SeparateDetectorsFollowTheirOwnChannel) {
  for (DetectMode detect : {DetectMode::Peak, DetectMode::Range}) {
    SCOPED_TRACE(static_cast<int>(detect));
    Chain c(RATE);
    c.auto_gain = true;
    c.detect = detect;
    c.stereo = StereoMode::Separate;
    std::vector<float> left(4800, 0.0f);
    std::vector<float> right = noise(4800, 3, 0.3f);
    render(c, left, &right);
    EXPECT_EQ(c.detectors[0].envelope, 0.0f);
    EXPECT_EQ(c.detectors[0].high, 0.0f);
    const Detector& d1 = c.detectors[1];
    // Peak detection keeps its level in `envelope`, Range in the distance between `high` and
    // `low`, so the field to look at depends on the mode.
    EXPECT_GT(detect == DetectMode::Peak ? d1.envelope : d1.high - d1.low, 0.1f);
  }
}

TEST(Chain, MixZeroLeavesTheInputBitExact) {
  const std::vector<float> left = noise(256, 4);
  const std::vector<float> right = noise(256, 5);
  for (StereoMode mode : {StereoMode::Mono, StereoMode::Separate, StereoMode::Linked}) {
    for (int gain_mode = 0; gain_mode < 3; ++gain_mode) {
      SCOPED_TRACE(testing::Message() << "stereo " << static_cast<int>(mode) << " gain mode " << gain_mode);
      Chain c(RATE);
      c.mix.target = 0.0f;
      c.stereo = mode;
      c.auto_gain = gain_mode > 0;
      c.detect = gain_mode == 1 ? DetectMode::Peak : DetectMode::Range;
      // The reset puts the mix at zero from the first sample; a glide down from the default would
      // let crushed signal into the first blocks.
      c.reset();
      std::vector<float> l = left;
      std::vector<float> r = right;
      render(c, l, &r);
      for (size_t i = 0; i < l.size(); ++i) {
        // Comparing bit patterns also catches a zero that changed its sign, which `==` would
        // accept.
        ASSERT_EQ(std::bit_cast<uint32_t>(l[i]), std::bit_cast<uint32_t>(left[i]));
        ASSERT_EQ(std::bit_cast<uint32_t>(r[i]), std::bit_cast<uint32_t>(right[i]));
      }
      if (c.auto_gain) {
        // The sum covers both detection modes: it is positive whether the envelope or the range
        // has moved.
        const Detector& d = c.detectors[0];
        EXPECT_GT(d.envelope + d.high - d.low, 0.0f) << "the detector keeps running";
      }
    }
  }
}

TEST(Chain, PairUsesTheShorterChannel) {
  Chain c(RATE);
  c.tick();
  std::vector<float> left(10, 0.5f);
  std::vector<float> right(6, 0.5f);
  c.run_two(left, right, 0);
  // 0.5 is not a level of the default grid: (0.5 + 1) / 2 · 15 = 11.25 goes to step 11, which is
  // 7/15. A processed sample therefore differs from its input, and index 6, past the end of
  // `right`, must not.
  EXPECT_NE(left[5], 0.5f);
  EXPECT_EQ(left[6], 0.5f);
}

// Plays `left` (and `right`) through a chain in the given arrangement, with the vector
// kernel or, without one, the scalar reference.
std::vector<float> play(CrushKernel kernel, int channels, StereoMode mode, DetectMode detect, std::vector<float> left,
                        std::vector<float> right) {
  // The scalar path also needs a chain for its controls and detectors, and constructing one with a
  // null kernel is avoided here; the samples themselves go through the `reference` functions
  // below.
  Chain c(RATE, kernel ? kernel : crush_lanes_sse2);
  c.auto_gain = true;
  c.detect = detect;
  c.stereo = mode;
  for (size_t at = 0; at < left.size(); at += CONTROL_BLOCK) {
    c.tick();
    const auto n = static_cast<uint32_t>(std::min<size_t>(CONTROL_BLOCK, left.size() - at));
    if (!kernel) {
      if (channels == 1) reference::run_one(c, left.data() + at, n, 0);
      else reference::run_two(c, left.data() + at, right.data() + at, n, 0);
    } else if (channels == 1) {
      c.run_one({left.data() + at, n}, 0);
    } else {
      c.run_two({left.data() + at, n}, {right.data() + at, n}, 0);
    }
  }
  // Two channels come back as one buffer, all of the left and then all of the right; `disturbance`
  // undoes this with `i % frames`.
  if (channels == 2) left.insert(left.end(), right.begin(), right.end());
  return left;
}

// How much and for how long `out` strays from `clean` after sample `from`.
struct Disturbance {
  double largest = 0.0;
  size_t until = 0;
};
Disturbance disturbance(const std::vector<float>& out, const std::vector<float>& clean, size_t from, size_t frames) {
  Disturbance d;
  for (size_t i = 0; i < out.size(); ++i) {
    // The struck sample itself is skipped too: only what follows it in either channel counts.
    if (i % frames <= from) continue;
    const double off = std::fabs(static_cast<double>(out[i]) - clean[i]);
    // `std::max` would drop a NaN passed second, so it is turned into a huge error. The negated
    // comparison below likewise counts a NaN as astray.
    d.largest = std::max(d.largest, std::isnan(off) ? 1e30 : off);
    if (!(off <= 1e-6)) d.until = std::max(d.until, i % frames);
  }
  return d;
}

// One hostile sample from a host (an infinity, a NaN, a huge number) must cost auto gain no
// more, and for no longer, than one sample at the detectors' ceiling.
TEST(Chain, HostileSampleCostsNoMoreThanOneAtTheCeiling) {
  constexpr float INF = std::numeric_limits<float>::infinity();
  constexpr float HUGE_F = std::numeric_limits<float>::max();
  const float hostile[] = {INF, -INF, std::numeric_limits<float>::quiet_NaN(), HUGE_F, -HUGE_F, 1e30f, -1e30f};
  // 72000 frames with the hostile sample at 4800 leave 1.4 s for recovery, about twelve times the
  // 5520 samples in which the default release falls to a tenth.
  const size_t frames = static_cast<size_t>(RATE * 1.5f);
  const size_t at = 4800;
  std::vector<float> left(frames), right(frames);
  for (size_t i = 0; i < frames; ++i) {
    left[i] = 0.5f * std::sin(0.0577f * static_cast<float>(i));
    right[i] = 0.4f * std::sin(0.0411f * static_cast<float>(i));
  }
  std::vector<NamedKernel> paths{{"scalar reference", nullptr, nullptr}};
  for (const NamedKernel& k : crush_kernels()) paths.push_back(k);
  for (const NamedKernel& path : paths) {
    for (int channels = 1; channels <= 2; ++channels) {
      for (StereoMode mode : {StereoMode::Mono, StereoMode::Separate, StereoMode::Linked}) {
        for (DetectMode detect : {DetectMode::Peak, DetectMode::Range}) {
          if (channels == 1 && mode != StereoMode::Linked) continue;
          // The loud run has the ceiling in both channels, so that the mid signal Mono and
          // linked Peak detection follow reaches it too; the hostile run has its sample on
          // the left only.
          const auto run = [&](float sample, bool both) {
            std::vector<float> l = left, r = right;
            l[at] = sample;
            if (both) r[at] = sample;
            return play(path.kernel, channels, mode, detect, std::move(l), std::move(r));
          };
          const std::vector<float> clean = play(path.kernel, channels, mode, detect, left, right);
          for (float h : hostile) {
            SCOPED_TRACE(testing::Message() << path.name << ", " << channels << " channel(s), stereo "
                                            << static_cast<int>(mode) << ", detect " << static_cast<int>(detect)
                                            << ", sample " << h);
            // A NaN compares false and is measured against the positive ceiling.
            const float ceiling = h < 0.0f ? -DETECT_CEILING : DETECT_CEILING;
            const Disturbance loud = disturbance(run(ceiling, true), clean, at, frames);
            const Disturbance bad = disturbance(run(h, false), clean, at, frames);
            EXPECT_LE(bad.largest, loud.largest + 1e-6);
            EXPECT_LE(bad.until, loud.until);
          }
        }
      }
    }
  }
}

// Every arrangement of the chain against the scalar reference, over several control blocks
// with gliding controls, and a call that starts inside a block.
TEST(Chain, AgreesWithTheScalarReferenceInEveryMode) {
  reference::Agreement agreement;
  for (const auto& [name, kernel, pow] : crush_kernels()) {
    for (int channels = 1; channels <= 2; ++channels) {
      for (StereoMode mode : {StereoMode::Mono, StereoMode::Separate, StereoMode::Linked}) {
        for (int gain_mode = 0; gain_mode < 3; ++gain_mode) {
          SCOPED_TRACE(testing::Message() << "channels " << channels << " stereo " << static_cast<int>(mode)
                                          << " gain mode " << gain_mode);
          Chain fast(RATE, kernel);
          fast.stereo = mode;
          fast.auto_gain = gain_mode > 0;
          fast.detect = gain_mode == 1 ? DetectMode::Peak : DetectMode::Range;
          fast.gain.target = 2.5f;
          fast.gamma_knob.target = 0.3f;
          fast.bits.target = 6.3f;
          fast.smoothing.target = 0.3f;
          fast.mix.target = 0.7f;
          fast.decay = 0.01f;
          // Copied after all settings are made, so both chains start from the same state. Without
          // a reset the controls glide from their defaults during the comparison.
          Chain slow = fast;
          std::vector<float> l = noise(300, 6);
          std::vector<float> r = noise(300, 7);
          std::vector<float> ls = l;
          std::vector<float> rs = r;
          for (uint32_t at = 0; at < 300;) {
            fast.tick();
            slow.tick();
            // The first call starts at frame 5 of its block and runs 27 frames; eight full blocks
            // and a tail of 17 make up the 300.
            const uint32_t position = at == 0 ? 5 : 0;
            const uint32_t n = std::min<uint32_t>(CONTROL_BLOCK - position, 300 - at);
            if (channels == 1) {
              fast.run_one({l.data() + at, n}, position);
              reference::run_one(slow, ls.data() + at, n, position);
            } else {
              fast.run_two({l.data() + at, n}, {r.data() + at, n}, position);
              reference::run_two(slow, ls.data() + at, rs.data() + at, n, position);
            }
            at += n;
          }
          for (size_t i = 0; i < l.size(); ++i) {
            agreement.add(l[i], ls[i], slow.prepared.levels_hi);
            agreement.add(r[i], rs[i], slow.prepared.levels_hi);
          }
          for (int d = 0; d < 2; ++d) {
            // The detectors must agree as well, since a drift in their state would show up in
            // later blocks even if these samples matched.
            EXPECT_FLOAT_EQ(fast.detectors[d].envelope, slow.detectors[d].envelope);
            EXPECT_FLOAT_EQ(fast.detectors[d].high, slow.detectors[d].high);
            EXPECT_FLOAT_EQ(fast.detectors[d].low, slow.detectors[d].low);
          }
        }
      }
    }
  }
  // Judged once over all kernels and modes: a rounding difference beside a step's edge can move a
  // sample by a whole step, so single outliers are counted instead of failing at once.
  EXPECT_TRUE(agreement.close()) << agreement.far << " of " << agreement.samples << " samples beyond 1e-5";
  std::printf("[ chain ] %llu of %llu samples beyond 1e-5 of the scalar reference, the largest %g\n",
              static_cast<unsigned long long>(agreement.far), static_cast<unsigned long long>(agreement.samples),
              agreement.worst);
}

}  // namespace crush_chain_test
}  // namespace marl::dsp
