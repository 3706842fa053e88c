// The one size rule of the editor window: the pixels of a side, and which scales the
// editor can be shown at without a window or frame beyond what the display can hold.

#include "native/shell/window_size.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/damage.h"
#include "native/shell/zoom.h"

namespace window_size_test {

using orvane::native::MAX_WINDOW_SIDE;
using orvane::native::scale_fits;
using orvane::native::window_pixels;

constexpr orvane::core::Size FACEPLATE{1290, 150};

TEST(WindowSize, SidesRoundHalfAwayAndStayWithinTheWindowLimit) {
  const struct {
    float logical;
    double scale;
    uint32_t expected;
  } rows[] = {
      {1290.0f, 1.0, 1290},  {967.5f, 1.0, 968},     {112.5f, 2.0, 225},
      {0.2f, 1.0, 1},        {0.0f, 1.0, 1},         {1290.0f, 25.4, 32766},
      {2580.0f, 12.8, 32767}, {2580.0f, 100.0, 32767},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.logical << " at " << row.scale);
    EXPECT_EQ(window_pixels(row.logical, row.scale), row.expected);
  }
}

TEST(WindowSize, AScaleFitsOnlyWhenEveryZoomStepFitsAWindowAndAFrame) {
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double INF = std::numeric_limits<double>::infinity();
  const struct {
    double scale;
    bool fits;
  } rows[] = {
      {1.0, true},     {2.0, true},     {12.7, true},  // 2580 x 12.7 = 32766 at zoom 2
      {12.701, false}, {12.8, false},   {25.5, false}, {100.0, false},
      {0.0045, true},  {0.0044, false},  // 150 x 0.75 x 0.0044 rounds to no pixel
      {0.0, false},    {-1.0, false},   {NaN, false},  {INF, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.scale);
    EXPECT_EQ(scale_fits(FACEPLATE, row.scale), row.fits);
    if (!row.fits) continue;
    // What fitting promises: no zoom step needs the window's holding, nor a frame beyond it.
    for (const float zoom : orvane::native::ZOOM_STEPS) {
      const orvane::core::PixelSize frame = orvane::core::frame_size_for(FACEPLATE, static_cast<float>(zoom * row.scale));
      EXPECT_LE(frame.width, MAX_WINDOW_SIDE);
      EXPECT_LT(window_pixels(FACEPLATE.w * zoom, row.scale), MAX_WINDOW_SIDE + 1);
    }
  }
}

}  // namespace window_size_test
