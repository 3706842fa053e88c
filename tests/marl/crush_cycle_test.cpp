// The display's sine cycle: its wet trace must be what the audio path plays for the same
// settings, so a musician can trust the picture.

#include "marl/ui/crush_cycle.h"

#include <gtest/gtest.h>

#include <vector>

namespace marl::ui {
namespace {

// The signs of the four samples of a four-point cycle: the middles of the four quarters.
constexpr float SIGNS[4] = {1.0f, 1.0f, -1.0f, -1.0f};

TEST(CrushCycle, FourPointCyclesAtTheCornersOfTheSettings) {
  struct Row {
    const char* name;
    CycleSettings settings;
    float wet;
  } rows[] = {
      {"defaults", {}, 0.65918f},
      {"auto gain ignores the gain", {.gain_db = 20.0f, .auto_gain = true}, 0.73333f},
      {"symmetric grid", {.symmetric = true}, 0.75335f},
      {"gain 20 dB saturates and is scaled back", {.gain_db = 20.0f}, 0.14125f},
      {"mix 50", {.mix = 50.0f}, 0.68315f},
      {"one bit", {.bit_depth = 1.0f}, 1.41254f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<CyclePoint> points = crush_cycle(row.settings, 4);
    ASSERT_EQ(points.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(points[i][0], SIGNS[i] * 0.70711f, 1e-5f);
      EXPECT_NEAR(points[i][1], SIGNS[i] * row.wet, 1e-5f);
    }
  }
}

}  // namespace
}  // namespace marl::ui
