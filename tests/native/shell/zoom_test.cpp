// Snapping factors onto the editor's zoom steps.

#include <gtest/gtest.h>

#include <limits>

#include "native/shell/zoom.h"

namespace zoom_test {

using orvane::native::nearest_zoom;

TEST(NearestZoom, SnapsToTheClosestStepAndTiesGoDown) {
  constexpr float INF = std::numeric_limits<float>::infinity();
  const struct {
    float factor;
    float expected;
  } rows[] = {
      {0.875f, 0.75f},  // halfway between 0.75 and 1: the smaller step
      {1.125f, 1.0f},  {1.375f, 1.25f}, {1.75f, 1.5f},
      {0.8751f, 1.0f}, {1.376f, 1.5f},  {1.37f, 1.25f}, {1.0f, 1.0f},  {2.0f, 2.0f},
      {3.0f, 2.0f},    {0.1f, 0.75f},   {-5.0f, 0.75f}, {INF, 2.0f},   {-INF, 0.75f},
      {std::numeric_limits<float>::quiet_NaN(), 0.75f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.factor);
    EXPECT_EQ(nearest_zoom(row.factor), row.expected);
  }
}

TEST(NearestZoom, EveryStepIsAFixedPoint) {
  for (const float step : orvane::native::ZOOM_STEPS) EXPECT_EQ(nearest_zoom(step), step);
}

TEST(ZoomForSize, SnapsTheAreaRatioAndFallsBackToOneWhenThereIsNone) {
  const struct {
    double base_width, base_height, width, height;
    float expected;
  } rows[] = {
      {1290, 150, 1935, 225, 1.5f},
      {1290, 150, 1300, 160, 1.0f},
      {1290, 150, 2580, 150, 1.5f},  // twice as wide only: the area grew by two, sqrt 1.41
      {1290, 150, 0, 0, 0.75f},
      {0, 0, 1290, 150, 1.0f},
      {0, 0, 0, 0, 1.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.width << " x " << row.height);
    EXPECT_EQ(orvane::native::zoom_for_size(row.base_width, row.base_height, row.width, row.height), row.expected);
  }
}

}  // namespace zoom_test
