// The display's sine cycle: its wet trace must be what the audio path plays for the same
// settings, so a musician can trust the picture.

#include "marl/ui/crush_cycle.h"

#include <gtest/gtest.h>

#include <vector>

#include "marl/crush_reference.h"

namespace marl::ui {
namespace crush_cycle_test {

using dsp::DetectMode;

// The signs of the four samples of a four-point cycle: the middles of the four quarters.
constexpr float SIGNS[4] = {1.0f, 1.0f, -1.0f, -1.0f};

// The expected values follow from a sine at 45 degrees, 0.70711, and a test amplitude of about
// 0.70795. By default the input is 0.5006, at grid position (0.5006 + 1) / 2 · 15 = 11.25, so step
// 11 gives 7/15, and dividing by the amplitude gives 0.65918. At 20 dB the drive of 10 clips to 1,
// and 1 / 10 / 0.70795 = 0.14125.
TEST(CrushCycle, FourPointCyclesAtTheCornersOfTheSettings) {
  struct Row {
    const char* name;
    CycleSettings settings;
    float wet;
  } rows[] = {
      {"defaults: 7/15 scaled back by the amplitude", {}, 0.65918f},
      {"auto gain: 11/15, whatever the gain says", {.gain_db = 20.0f, .auto_gain = true}, 0.73333f},
      {"symmetric grid: 8/15", {.symmetric = true}, 0.75335f},
      {"gain 20 dB saturates and is scaled back", {.gain_db = 20.0f}, 0.14125f},
      {"mix 50", {.mix = 50.0f}, 0.68315f},
      {"mix 0", {.mix = 0.0f}, 0.70711f},
      {"one bit: full scale, beyond the plot", {.bit_depth = 1.0f}, 1.41254f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<CyclePoint> points = crush_cycle(row.settings, 4);
    ASSERT_EQ(points.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      // Element 0 of a point is the dry sine at full scale, element 1 the wet value on the same
      // scale.
      EXPECT_NEAR(points[i][0], SIGNS[i] * 0.70711f, 1e-5f);
      EXPECT_NEAR(points[i][1], SIGNS[i] * row.wet, 1e-5f);
    }
  }
}

TEST(CrushCycle, EightPointsAtTheDefaults) {
  // The points sit in the middle of eight equal parts, at 22.5 and 67.5 degrees and their mirror
  // images. The wet values are 5/15 and 9/15 of full scale divided by the test amplitude.
  const float dry[8] = {0.38268f, 0.92388f, 0.92388f, 0.38268f, -0.38268f, -0.92388f, -0.92388f, -0.38268f};
  const float wet[8] = {0.47085f, 0.84752f, 0.84752f, 0.47085f, -0.47085f, -0.84752f, -0.84752f, -0.47085f};
  const std::vector<CyclePoint> points = crush_cycle({}, 8);
  ASSERT_EQ(points.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(points[i][0], dry[i], 1e-5f);
    EXPECT_NEAR(points[i][1], wet[i], 1e-5f);
  }
}

TEST(CrushCycle, TwoPointsAreTheCrestAndTheTrough) {
  // The same half-step offset puts two points at 90 and 270 degrees; sampling from phase zero
  // would find only the zero crossings.
  const std::vector<CyclePoint> points = crush_cycle({}, 2);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_FLOAT_EQ(points[0][0], 1.0f);
  EXPECT_FLOAT_EQ(points[1][0], -1.0f);
}

// What the audio path plays for input `x` once its controls have settled on `settings`;
// under auto gain the detector holds a level of 1 that the test sine neither raises nor
// lets decay (Peak: envelope 1; Range: centre 0, half-range 1).
float chain_output(const CycleSettings& settings, DetectMode detect, float x) {
  dsp::reference::ScalarEngine engine(48000.0f);
  // The position in this array is the parameter index passed to `set_param`, so the order must
  // follow the engine's parameters. Detection is not among them and is set on the chain directly.
  const float values[] = {settings.gain_db,   settings.auto_gain ? 1.0f : 0.0f, settings.gamma_knob,
                          settings.bit_depth, settings.smoothing,               settings.symmetric ? 1.0f : 0.0f,
                          settings.mix};
  for (uint32_t i = 0; i < std::size(values); ++i) engine.set_param(i, values[i]);
  dsp::Chain& chain = engine.chain;
  chain.kernel = dsp::best_crush_kernel();
  chain.detect = detect;
  // The reset lets a single tick bring every control to its setting, so one sample is enough to
  // hear the settled sound.
  chain.reset();
  chain.tick();
  // This must come after the reset, which clears the detectors, and after the tick, which derives
  // the release. A factor of 1 then keeps the levels from decaying.
  for (dsp::Detector& d : chain.detectors) {
    d.envelope = 1.0f;
    d.high = 1.0f;
    d.low = -1.0f;
    d.release = d.range_coefficient = 1.0f;
  }
  chain.run_one({&x, 1}, 0);
  return x;
}

// Shared by the two tests below; settings a row does not name keep their defaults.
const struct CycleRow {
  const char* name;
  CycleSettings settings;
} CYCLE_ROWS[] = {
    {"defaults", {}},
    {"gain 6 dB", {.gain_db = 6.0f}},
    {"gain 20 dB", {.gain_db = 20.0f}},
    {"gamma -0.5", {.gamma_knob = -0.5f}},
    {"gamma 0.7", {.gamma_knob = 0.7f}},
    {"bits 1", {.bit_depth = 1.0f}},
    {"bits 2.5", {.bit_depth = 2.5f}},
    {"bits 7.3", {.bit_depth = 7.3f}},
    {"bits 16", {.bit_depth = 16.0f}},
    {"smoothing 40", {.smoothing = 40.0f}},
    {"smoothing 100", {.smoothing = 100.0f}},
    {"symmetric", {.symmetric = true}},
    {"mix 0", {.mix = 0.0f}},
    {"mix 50", {.mix = 50.0f}},
    {"bits 2.5, symmetric, smoothing 40", {.bit_depth = 2.5f, .smoothing = 40.0f, .symmetric = true}},
    {"gain 12 dB, gamma -0.5, mix 60", {.gain_db = 12.0f, .gamma_knob = -0.5f, .mix = 60.0f}},
    {"auto gain", {.gain_db = 12.0f, .auto_gain = true}},
    {"auto gain, bits 3.5, gamma 0.3, symmetric",
     {.gamma_knob = 0.3f, .bit_depth = 3.5f, .auto_gain = true, .symmetric = true}},
    {"auto gain, smoothing 60, mix 30", {.smoothing = 60.0f, .mix = 30.0f, .auto_gain = true}},
};

TEST(CrushCycle, WetTraceIsWhatTheAudioPathPlays) {
  for (const CycleRow& row : CYCLE_ROWS) {
    for (DetectMode detect : {DetectMode::Peak, DetectMode::Range}) {
      SCOPED_TRACE(testing::Message() << row.name << (detect == DetectMode::Peak ? ", peak" : ", range"));
      // Under auto gain the detector is held at 1, so the sine goes in at full scale. Otherwise it
      // is scaled down to the test amplitude and the output scaled back up, as the display does.
      const float amplitude = row.settings.auto_gain ? 1.0f : TEST_AMPLITUDE;
      const std::vector<CyclePoint> points = crush_cycle(row.settings, 140);
      ASSERT_EQ(points.size(), 140u);
      for (size_t i = 0; i < points.size(); ++i) {
        // Each point gets a fresh engine, so no detector or control state carries over from one
        // point to the next.
        const float played = chain_output(row.settings, detect, amplitude * points[i][0]);
        // The chain's vector power function may differ from the scalar one in its last bit.
        ASSERT_NEAR(points[i][1], played / amplitude, 1e-5f) << "point " << i;
      }
    }
  }
}

TEST(CrushCycle, AtMixZeroTheWetTraceIsTheDryOne) {
  for (const CycleRow& row : CYCLE_ROWS) {
    // The odd count matters: 13 points put the seventh at 6.5/13 of the cycle, where the sine
    // crosses zero.
    for (uint32_t n : {2u, 4u, 8u, 13u, 140u, 280u}) {
      SCOPED_TRACE(testing::Message() << row.name << ", " << n << " points");
      CycleSettings settings = row.settings;
      settings.mix = 0.0f;
      // Equality is exact here: at mix zero no rounding from the quantiser or from scaling by the
      // amplitude may reach the trace.
      for (const CyclePoint& point : crush_cycle(settings, n)) ASSERT_EQ(point[1], point[0]);
    }
  }
}

}  // namespace crush_cycle_test
}  // namespace marl::ui
