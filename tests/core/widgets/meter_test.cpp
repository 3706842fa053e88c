#include "core/widgets/meter.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/widget_render.h"

namespace orvane::core {
namespace {

// 27 segments of 5 units with 1 unit gaps; columns of 10 with a 1 unit gap between them.
constexpr Rect METER_RECT{10, 20, 21, 161};
constexpr float SCALES[] = {1.0f, 2.0f};
constexpr float SILENT = MeterReading::SILENT;

Point segment_centre(uint32_t column, uint32_t segment) {
  return {METER_RECT.x + 5.0f + 11.0f * static_cast<float>(column),
          METER_RECT.y + METER_RECT.h - 6.0f * static_cast<float>(segment) - 2.5f};
}

Rgba unlit(const Rgba& zone) {
  const MeterStyle s;
  const Rgba& b = s.background;
  return {b.r + (zone.r - b.r) * s.unlit, b.g + (zone.g - b.g) * s.unlit, b.b + (zone.b - b.b) * s.unlit, 1.0f};
}

TEST(Meter, ZonesRunGreenThroughAmberToRed) {
  const MeterStyle style;
  struct Row {
    float db;
    Rgba expected;
  };
  const Row rows[] = {
      {-47.0f, style.green},
      {-19.0f, style.green},
      {-18.0f, style.green},
      {-12.0f, {(style.green.r + style.amber.r) / 2, (style.green.g + style.amber.g) / 2,
                (style.green.b + style.amber.b) / 2, 1.0f}},
      {-6.0f, style.amber},
      {-3.0f, {(style.amber.r + style.red.r) / 2, (style.amber.g + style.red.g) / 2,
               (style.amber.b + style.red.b) / 2, 1.0f}},
      {0.0f, style.red},
      {5.0f, style.red},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.db);
    const Rgba got = Meter::zone_colour(style, row.db);
    EXPECT_NEAR(got.r, row.expected.r, 1e-6f);
    EXPECT_NEAR(got.g, row.expected.g, 1e-6f);
    EXPECT_NEAR(got.b, row.expected.b, 1e-6f);
  }
}

// Which segments of each column are lit for a reading; every other segment must show its
// zone's unlit colour.
TEST(Meter, LightsSegmentsUpToTheLevelAndTheOneHoldingThePeak) {
  struct Row {
    const char* what;
    MeterReading reading;
    std::array<std::vector<uint32_t>, 2> lit;
  };
  std::vector<uint32_t> up_to_13, all;
  for (uint32_t i = 0; i < 27; ++i) {
    if (i < 14) up_to_13.push_back(i);
    all.push_back(i);
  }
  std::vector<uint32_t> up_to_13_and_22 = up_to_13;
  up_to_13_and_22.push_back(22);
  const Row rows[] = {
      {"no channel lights nothing", {0, {6.0f, 6.0f}, {6.0f, 6.0f}}, {}},
      // Segment 14 spans −20 to −18 dB: a level of exactly −20 does not light it.
      {"one channel lights both columns alike", {1, {-20.0f, 6.0f}, {-3.0f, 6.0f}}, {up_to_13_and_22, up_to_13_and_22}},
      {"two channels, the right one full scale", {2, {-20.0f, 6.0f}, {-20.0f, 6.0f}}, {up_to_13, all}},
      {"a hold on a segment's top edge lights that segment", {2, {SILENT, SILENT}, {-4.0f, SILENT}}, {std::vector<uint32_t>{21}, std::vector<uint32_t>{}}},
      {"silence", {2, {SILENT, SILENT}, {SILENT, SILENT}}, {}},
  };
  Meter meter;
  for (float scale : SCALES) {
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ": " << row.what);
      *meter.reading = row.reading;
      const Rendered r = render(meter, METER_RECT, scale, {});
      for (uint32_t column = 0; column < 2; ++column) {
        for (uint32_t i = 0; i < 27; ++i) {
          SCOPED_TRACE(testing::Message() << "column " << column << " segment " << i);
          const Rgba zone = Meter::zone_colour(meter.style, -47.0f + 2.0f * static_cast<float>(i));
          const bool lit = std::ranges::find(row.lit[column], i) != row.lit[column].end();
          EXPECT_TRUE(near(r.at(segment_centre(column, i)), word_of(lit ? zone : unlit(zone))));
        }
      }
    }
  }
}

TEST(Meter, LeavesTheGapsClear) {
  Meter meter;
  *meter.reading = {2, {6.0f, 6.0f}, {6.0f, 6.0f}};
  for (float scale : SCALES) {
    SCOPED_TRACE(scale);
    const Rendered r = render(meter, METER_RECT, scale, {});
    // Between the columns, and between segments 0 and 1 of each column.
    EXPECT_EQ(r.at({METER_RECT.x + 10.5f, METER_RECT.y + 80.0f}), 0u);
    EXPECT_EQ(r.at({METER_RECT.x + 5.0f, METER_RECT.y + METER_RECT.h - 5.5f}), 0u);
    EXPECT_EQ(r.at({METER_RECT.x + 16.0f, METER_RECT.y + METER_RECT.h - 5.5f}), 0u);
  }
}

TEST(Meter, SegmentEdgesLandOnWholePixelsAndEveryGapShows) {
  // 4.59 units a segment: unsnapped, edges and gaps would fall inside pixels.
  constexpr Rect ODD{42.5f, 14.25f, 20, 150};
  Meter meter;
  *meter.reading = {2, {6.0f, 6.0f}, {6.0f, 6.0f}};
  for (float scale : {0.75f, 1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    const Rendered r = render(meter, ODD, scale, {});
    for (float x : {ODD.x + 4.0f, ODD.x + 15.0f}) {
      SCOPED_TRACE(x);
      int segments = 0;
      bool in_segment = false;
      for (uint32_t py = 0; py < r.image.height(); ++py) {
        const uint32_t a = alpha_of(r.at({x, r.centre_of(0, py).y}));
        EXPECT_TRUE(a == 0 || a == 255) << "row " << py << " is a blend";
        if (a == 255 && !in_segment) ++segments;
        in_segment = a == 255;
      }
      EXPECT_EQ(segments, 27);
    }
    // Across a row: the two columns stay apart.
    int columns = 0;
    bool in_column = false;
    for (uint32_t px = 0; px < r.image.width(); ++px) {
      const uint32_t a = alpha_of(r.at({r.centre_of(px, 0).x, ODD.y + 2.0f}));
      EXPECT_TRUE(a == 0 || a == 255) << "column " << px << " is a blend";
      if (a == 255 && !in_column) ++columns;
      in_column = a == 255;
    }
    EXPECT_EQ(columns, 2);
  }
}

TEST(Meter, TooShortForItsGapsPaintsNothingOutside) {
  Meter meter;
  *meter.reading = {2, {6.0f, 6.0f}, {6.0f, 6.0f}};
  const Rendered r = render(meter, {10, 20, 21, 20}, 1.0f, {});
  for (uint32_t py = 0; py < r.image.height(); ++py) {
    for (uint32_t px = 0; px < r.image.width(); ++px) EXPECT_EQ(r.image.at(px, py), 0u);
  }
}

}  // namespace
}  // namespace orvane::core
