#include "core/ballistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvane::core {
namespace ballistics_test {

constexpr float SILENT = MeterReading::SILENT;

// One update and what the first channel reads after it.
struct Step {
  double now;
  float peak;
  float level;
  float hold;
};

// Expectations are written out from the rules (24 dB/s release and hold fall, 1.5 s hold,
// −∞ below −49 dB), not computed by them.
struct Curve {
  const char* what;
  std::vector<Step> steps;
};

void expect_db(float actual, float expected) {
  if (std::isinf(expected)) {
    EXPECT_EQ(actual, expected);
  } else {
    EXPECT_NEAR(actual, expected, 1e-3f);
  }
}

TEST(Ballistics, FollowsTheReleaseAndHoldCurves) {
  const Curve curves[] = {
      {"0 dB for a second, then silence: the level falls at once, the hold 1.5 s later",
       {{0, 1.0f, 0, 0},
        {1000, 1.0f, 0, 0},
        {1100, 0, -2.4f, 0},
        {2000, 0, -24.0f, 0},
        {2500, 0, -36.0f, 0},
        {2600, 0, -38.4f, -2.4f},
        {3000, 0, -48.0f, -12.0f},
        {3100, 0, SILENT, -14.4f},
        {4500, 0, SILENT, -48.0f},
        {4600, 0, SILENT, SILENT}}},
      {"ticks that straddle the expiry: the first fall counts only from the expiry",
       {{0, 1.0f, 0, 0}, {1450, 0, -34.8f, 0}, {1610, 0, -38.64f, -2.64f}, {1770, 0, -42.48f, -6.48f}}},
      {"a falling hold stops at the level and is caught again by it",
       {{0, 1.0f, 0, 0},
        {100, 0.5f, -2.4f, 0},
        {1500, 0.5f, -6.0206f, 0},
        {1600, 0.5f, -6.0206f, -2.4f},
        {1750, 0.5f, -6.0206f, -6.0f},
        {1800, 0.5f, -6.0206f, -6.0206f},
        {3300, 0.5f, -6.0206f, -6.0206f},
        {3400, 0.25f, -8.4206f, -6.0206f}}},
      {"a louder peak lifts both at once and restarts the hold",
       {{0, 0.1f, -20.0f, -20.0f}, {1000, 1.0f, 0, 0}, {2400, 0, -33.6f, 0}, {2600, 0, -38.4f, -2.4f}}},
      {"not a number only lets the level fall",
       {{0, 1.0f, 0, 0}, {100, NAN, -2.4f, 0}, {200, -1.0f, -4.8f, 0}}},
      {"silence from the start stays silent", {{0, 0, SILENT, SILENT}, {5000, 0, SILENT, SILENT}}},
  };
  for (const Curve& curve : curves) {
    SCOPED_TRACE(curve.what);
    Ballistics ballistics;
    for (const Step& step : curve.steps) {
      SCOPED_TRACE(testing::Message() << "at " << step.now << " ms");
      ballistics.update(1, {step.peak, 0.0f}, MeterStyle{}, step.now);
      const MeterReading reading = ballistics.reading();
      EXPECT_EQ(reading.channels, 1u);
      expect_db(reading.level[0], step.level);
      expect_db(reading.hold[0], step.hold);
    }
  }
}

TEST(Ballistics, ReportsOnlyVisibleChanges) {
  // A release of 1 dB/s turns the time between updates into an exact fall in dB.
  MeterStyle slow;
  slow.release = 1.0f;
  struct Row {
    const char* what;
    // Channels in the first update, at 1000 ms with 0 dB on channel 0 only.
    uint32_t before;
    uint32_t channels;
    float peak;
    double after;
    bool changed;
  };
  const Row rows[] = {
      {"falling 0.04 dB", 1, 1, 0.0f, 40.0, false},
      {"falling 0.05 dB", 1, 1, 0.0f, 50.0, true},
      {"the same peak again", 1, 1, 1.0f, 0.0, false},
      // Channel 1's peak is silence: it stays −∞, which is no move.
      {"a second channel appears, silent", 1, 2, 1.0f, 0.0, true},
      {"more than two channels count as two", 2, 5, 1.0f, 0.0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Ballistics ballistics;
    ASSERT_TRUE(ballistics.update(row.before, {1.0f, 0.0f}, slow, 1000.0)) << "the first channels appear";
    EXPECT_EQ(ballistics.update(row.channels, {row.peak, 0.0f}, slow, 1000.0 + row.after), row.changed);
  }
}

TEST(Ballistics, KeepsEveryChannelItHasSeen) {
  Ballistics ballistics;
  ballistics.update(2, {1.0f, 0.5f}, MeterStyle{}, 0.0);
  // A mono block later: the second column keeps falling instead of vanishing.
  ballistics.update(1, {1.0f, 0.0f}, MeterStyle{}, 100.0);
  const MeterReading reading = ballistics.reading();
  EXPECT_EQ(reading.channels, 2u);
  EXPECT_NEAR(reading.level[1], -6.0206f - 2.4f, 1e-3f);
  EXPECT_NEAR(reading.hold[1], -6.0206f, 1e-3f);
}

}  // namespace ballistics_test
}  // namespace orvane::core
