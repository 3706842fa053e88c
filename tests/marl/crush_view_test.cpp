// The crush display: when it asks to be redrawn and what it paints.

#include "marl/ui/crush_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "bridge/native.h"
#include "core/canvas.h"
#include "editor/editor_state.h"
#include "marl/ui/crush_cycle.h"
#include "support/widget_render.h"

namespace marl::ui {
namespace crush_view_test {

using orvane::core::Canvas;
using orvane::core::Image;
using orvane::core::over;
using orvane::core::Point;
using orvane::core::PixelRect;
using orvane::core::Rect;
using orvane::core::render_with;
using orvane::core::Transform;
using orvane::core::Rendered;
using orvane::core::word_of;
using orvane::editor::EditorState;
using orvane::model::EditOrigin;
using orvane::model::ParamSpec;

// Eight parameters, so that an index the view does not read exists too.
constexpr ParamSpec TABLE[] = {
    {.name = "A", .min = -100, .max = 100, .default_value = 0, .id = 1},
    {.name = "B", .min = -100, .max = 100, .default_value = 0, .id = 2},
    {.name = "C", .min = -100, .max = 100, .default_value = 0, .id = 3},
    {.name = "D", .min = -100, .max = 100, .default_value = 0, .id = 4},
    {.name = "E", .min = -100, .max = 100, .default_value = 0, .id = 5},
    {.name = "F", .min = -100, .max = 100, .default_value = 0, .id = 6},
    {.name = "G", .min = -100, .max = 100, .default_value = 0, .id = 7},
    {.name = "H", .min = -100, .max = 100, .default_value = 0, .id = 8},
};
// It has no controls, which is why the fixture can pass an empty list of bindings.
const orvane::core::Layout EMPTY{{}, {}, {100, 100}};

// The product's look, reading the last seven of the eight parameters backwards.
CrushViewSettings settings() {
  // Parameter 0 is left out on purpose: the update test changes it to show that an unread
  // parameter causes no redraw. The reversed order exposes a view that reads the table by position
  // instead of through these indices.
  return {.parameter_indices = {7, 6, 5, 4, 3, 2, 1},
          .dry_alpha = 0.3f,
          .wet_width = 1.5f,
          .inset = 5.0f,
          .background = {169, 184, 114},
          .midline = {142, 156, 92},
          .dry_colour = {60, 71, 44},
          .wet_colour = {27, 34, 20}};
}

class CrushViewTest : public ::testing::Test {
 protected:
  CrushViewTest() {
    const std::vector<float> defaults(std::size(TABLE), 0.0f);
    auto ends = orvane::bridge::bridge_with_frame(defaults, 64, 0);
    state = std::make_unique<EditorState>(EMPTY, TABLE, std::vector<std::unique_ptr<orvane::binding::Binding>>{},
                                          std::make_unique<orvane::bridge::UiLink>(std::move(ends.ui)));
  }
  void set(uint32_t index, float value) { state->model().edit(EditOrigin::Host).set(index, value); }
  /// Sets the view's seven values in the order it reads them.
  void set_values(float gain, float auto_gain, float gamma, float bits, float smoothing, float mode, float mix) {
    const float values[] = {gain, auto_gain, gamma, bits, smoothing, mode, mix};
    for (size_t k = 0; k < 7; ++k) set(settings().parameter_indices[k], values[k]);
  }

  std::unique_ptr<EditorState> state;
};

TEST_F(CrushViewTest, UpdateReportsTheFirstCallAndEveryChangedBitPattern) {
  CrushView view(settings());
  // No values are held until the first update, which is how the view can tell a first call from an
  // unchanged one.
  EXPECT_FALSE(view.last_values());
  EXPECT_TRUE(view.update(*state)) << "the first update draws even when every value is 0";
  EXPECT_FALSE(view.update(*state));
  set(3, -0.0f);
  // The two zeros compare equal as floats, so this passes only if the bits are compared. Parameter
  // 3 is the fifth value the view reads.
  EXPECT_TRUE(view.update(*state)) << "+0 to -0";
  EXPECT_FALSE(view.update(*state));
  set(0, 5.0f);
  EXPECT_FALSE(view.update(*state)) << "parameter 0 is not read";
  set(7, 5.0f);
  EXPECT_TRUE(view.update(*state));
  EXPECT_EQ((*view.last_values())[0], 5.0f) << "value 0 comes from the first index";
}

TEST_F(CrushViewTest, AnIndexBeyondTheTableStopsTheProgram) {
  CrushViewSettings beyond = settings();
  // The valid indices run from 0 to 7, so 8 is the first one outside the table.
  beyond.parameter_indices[6] = 8;
  CrushView view(beyond);
  // Construction succeeds outside the death check; it is `update`, where the table is first at
  // hand, that stops. The statement runs in a child process, so the test program itself carries
  // on.
  EXPECT_DEATH(view.update(*state), "parameter index 8 is beyond the table of 8 params");
}

// The product's control and the plot inside it.
constexpr Rect DISPLAY{833, 45, 150, 74};

// The rectangle is in layout units at any scale; the transform takes it to pixels. Tests can
// therefore probe the result at the same unit coordinates for scales 1, 2 and 4.
Rendered draw(CrushView& view, const Rect& rect, float scale) {
  return render_with(rect, scale, [&](const orvane::core::Pixels& target, const orvane::core::Transform& transform) {
    view.draw(target, rect, transform, {});
  });
}

uint32_t opaque(Rgb colour) { return word_of(colour.with_alpha()); }

// A colour at some opacity over the opaque background.
uint32_t over_background(Rgb colour, uint8_t alpha) {
  // Gives the pixel word expected where a translucent or partly covering stroke lies on the plain
  // background.
  return over(word_of(colour.with_alpha(alpha)), opaque(settings().background));
}

TEST(PlotArea, PlacesThePlotInsideTheInset) {
  struct Row {
    const char* name;
    Rect rect;
    PlotArea plot;
    uint32_t points;
  } rows[] = {
      {"the product's display", DISPLAY, {838, 140, 32, 82}, 140},
      {"a fractional width truncates", {0, 0, 22.7f, 20}, {5, 12.7f, 5, 10}, 12},
      {"narrower than two units", {0, 0, 11, 20}, {5, 1, 5, 10}, 2},
      {"narrower than the insets", {0, 0, 4, 20}, {5, -6, 5, 10}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The inset comes off all four sides. For the display that leaves x0 = 833 + 5, width 150 - 10
    // = 140, half height (74 - 10) / 2 = 32 and middle 45 + 37 = 82. The point count is the width
    // cut to a whole number, but at least 2, even for a negative width, because the spacing
    // divides by the count less one.
    const PlotArea plot = PlotArea::inside(row.rect, 5.0f);
    EXPECT_FLOAT_EQ(plot.x0, row.plot.x0);
    EXPECT_FLOAT_EQ(plot.width, row.plot.width);
    EXPECT_FLOAT_EQ(plot.half_height, row.plot.half_height);
    EXPECT_FLOAT_EQ(plot.y_mid, row.plot.y_mid);
    EXPECT_EQ(plot.point_count(), row.points);
  }
}

TEST(PlotArea, PointsRunEdgeToEdgeAndStopAtFullScale) {
  const PlotArea plot = PlotArea::inside(DISPLAY, 5.0f);
  struct Row {
    uint32_t j;
    float v;
    Point at;
  } rows[] = {
      {0, 0.0f, {838, 82}},          {1, 0.5f, {838 + 140.0f / 139.0f, 66}},
      {69, -0.5f, {838 + 69 * 140.0f / 139.0f, 98}}, {139, 1.0f, {978, 50}},
      {7, 1.41254f, {838 + 7 * 140.0f / 139.0f, 50}}, {7, -3.0f, {838 + 7 * 140.0f / 139.0f, 114}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "point " << row.j << " value " << row.v);
    // With 140 points there are 139 gaps, so the last point lands exactly on the right edge, 978.
    // The value is held to ±1 before scaling: 0.5 gives 82 - 16 = 66, while 1.41254 stops at 50
    // and -3 at 114.
    const Point p = plot.at(row.j, 140, row.v);
    EXPECT_FLOAT_EQ(p.x, row.at.x);
    EXPECT_FLOAT_EQ(p.y, row.at.y);
  }
}

TEST_F(CrushViewTest, BeforeTheFirstUpdateOnlyTheBackgroundIsPainted) {
  CrushView view(settings());
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    const Rendered out = draw(view, DISPLAY, scale);
    // Mismatches are counted, so a wrong fill gives one failure instead of one for each pixel.
    size_t wrong = 0;
    for (uint32_t y = 0; y < out.image.height(); ++y) {
      for (uint32_t x = 0; x < out.image.width(); ++x) {
        const Point p = out.centre_of(x, y);
        // Pixels are judged by their centres, and those outside the display must stay untouched at
        // 0.
        const uint32_t expected = DISPLAY.contains(p.x, p.y) ? opaque(settings().background) : 0u;
        wrong += out.image.at(x, y) != expected ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0u);
  }
}

TEST_F(CrushViewTest, ZeroLineRunsThroughTheMiddleOfThePlot) {
  CrushView view(settings());
  set_values(0, 0, 0, 4, 0, 0, 100);
  view.update(*state);
  // At x = 873 both traces are near the top, so the zero line is alone there.
  const Rendered one = draw(view, DISPLAY, 1.0f);
  EXPECT_EQ(one.at({873, 80.5f}), opaque(settings().background));
  // The line is one unit wide around y = 82, from 81.5 to 82.5. At scale 1 it covers half of the
  // row 81..82 and half of the row 82..83, so both show the colour at about 128 of 255.
  EXPECT_TRUE(orvane::core::near(one.at({873, 81.5f}), over_background(settings().midline, 128), 2)) << "half";
  EXPECT_TRUE(orvane::core::near(one.at({873, 82.5f}), over_background(settings().midline, 128), 2)) << "half";
  EXPECT_EQ(one.at({873, 83.5f}), opaque(settings().background));
  // At twice the scale the line is two whole pixel rows.
  const Rendered two = draw(view, DISPLAY, 2.0f);
  EXPECT_EQ(two.at({873, 81.25f}), opaque(settings().background));
  // Pixel rows are now half a unit high, and the line fills the rows centred on 81.75 and 82.25
  // completely.
  EXPECT_EQ(two.at({873, 81.75f}), opaque(settings().midline));
  EXPECT_EQ(two.at({873, 82.25f}), opaque(settings().midline));
  EXPECT_EQ(two.at({873, 82.75f}), opaque(settings().background));
}

TEST_F(CrushViewTest, OneBitDrawsTheWetTraceOnThePlotEdges) {
  CrushView view(settings());
  set_values(0, 0, 0, 1, 0, 0, 100);
  view.update(*state);
  // The wet value ±1.41 is drawn on the edge y = 50 (or 114), 1.5 units wide: at scale 2
  // the pixel rows from 49.5 to 50.5 (and 113.5 to 114.5) are wholly the wet colour.
  const Rendered out = draw(view, DISPLAY, 2.0f);
  const uint32_t wet = opaque(settings().wet_colour);
  // The two ranges keep clear of the plot's ends at 838 and 978 and of its middle at 908, where
  // the trace changes sides. Steps of one unit from .25 hit pixel centres at scale 2.
  for (float x = 843.25f; x < 904; x += 1.0f) {
    SCOPED_TRACE(x);
    // Without the hold at full scale, 1.41 would be drawn near y = 82 - 45 = 37, above the display
    // itself.
    EXPECT_EQ(out.at({x, 48.25f}), opaque(settings().background)) << "nothing above the plot";
    EXPECT_EQ(out.at({x, 49.75f}), wet);
    EXPECT_EQ(out.at({x, 50.25f}), wet);
  }
  for (float x = 913.25f; x < 974; x += 1.0f) {
    SCOPED_TRACE(x);
    EXPECT_EQ(out.at({x, 113.75f}), wet);
    EXPECT_EQ(out.at({x, 114.25f}), wet);
    EXPECT_EQ(out.at({x, 115.75f}), opaque(settings().background)) << "nothing below the plot";
  }
}

TEST_F(CrushViewTest, DryTraceIsSeventySevenOverTwoFiftyFiveOpaque) {
  CrushView view(settings());
  set_values(20, 0, 0, 4, 0, 0, 100);  // the wet trace stays near the zero line
  view.update(*state);
  // The dry crest at (872.7, 50): one unit wide, four pixel rows at scale 4.
  const Rendered out = draw(view, DISPLAY, 4.0f);
  // An opacity of 0.3 is 76.5 of 255, rounded to 77. The line spans 49.5 to 50.5, so the pixel row
  // at 50.1 is fully covered and the result shows the opacity alone, with no edge softening.
  EXPECT_TRUE(orvane::core::near(out.at({872.7f, 50.1f}), over_background(settings().dry_colour, 77), 1));
}

TEST_F(CrushViewTest, RectanglesThatCannotBePlacedDrawNothing) {
  CrushView view(settings());
  // With values loaded, the view has traces to paint as well as a background, and both must be
  // held back.
  view.update(*state);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A NaN position, an infinite width and a NaN height are tried one at a time, each beside
  // ordinary values.
  const Rect rows[] = {{nan, 45, 150, 74}, {833, 45, inf, 74}, {833, 45, 150, nan}};
  for (const Rect& rect : rows) {
    SCOPED_TRACE(testing::Message() << rect.x << " " << rect.y << " " << rect.w << " " << rect.h);
    orvane::core::Image image(64, 64);
    view.draw(image.pixels(), rect, {}, {});
    EXPECT_TRUE(std::ranges::all_of(image.words(), [](uint32_t w) { return w == 0; }));
  }
}

// The display as drawn with every line stroked into the target, in the view's order.
void draw_plainly(const orvane::core::Pixels& target, const Rect& rect, const Transform& transform,
                  const std::array<float, 7>& v) {
  const CrushViewSettings look = settings();
  Canvas canvas(target, transform);
  canvas.rect(rect);
  canvas.fill(look.background.with_alpha());
  const PlotArea plot = PlotArea::inside(rect, look.inset);
  const Point midline[] = {{plot.x0, plot.y_mid}, {plot.x0 + plot.width, plot.y_mid}};
  canvas.polyline(midline);
  canvas.stroke(look.midline.with_alpha(), 1.0f, orvane::core::Cap::Round, orvane::core::Join::Round);
  const uint32_t n = plot.point_count();
  const auto cycle = crush_cycle({.gain_db = v[0],
                                  .gamma_knob = v[2],
                                  .bit_depth = v[3],
                                  .smoothing = v[4],
                                  .mix = v[6],
                                  .auto_gain = v[1] >= 0.5f,
                                  .symmetric = v[5] >= 0.5f},
                                 n);
  const struct {
    orvane::core::Rgba colour;
    float width;
  } traces[] = {{look.dry_colour.with_alpha(77), 1.0f}, {look.wet_colour.with_alpha(), look.wet_width}};
  std::vector<Point> line(n);
  for (size_t lane = 0; lane < 2; ++lane) {
    for (uint32_t j = 0; j < n; ++j) line[j] = plot.at(j, n, cycle[j][lane]);
    canvas.polyline(line);
    canvas.stroke(traces[lane].colour, traces[lane].width, orvane::core::Cap::Round, orvane::core::Join::Round);
  }
}

// Something uneven under the window, so that its anti-aliased edge shows what it covers.
Image underlay(uint32_t width, uint32_t height) {
  Image image(width, height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) image.pixels().row(y)[x] = orvane::core::argb(255, x * 7 % 256, y * 13 % 256, 90);
  }
  return image;
}

// What the view keeps between draws never shows: every draw, whatever came before it and
// wherever the target lies over the control, matches the plain drawing pixel for pixel.
TEST_F(CrushViewTest, RepaintsMatchTheDisplayDrawnFromScratch) {
  struct Row {
    const char* name;
    float scale;
    float earlier_scale;  // the scale of the draw before, which may leave a plate behind
    PixelRect target;     // in the frame's pixels at `scale`
    float shift = 0.0f;   // a further sub-pixel translation
  } rows[] = {
      {"zoom 1, whole frame", 1.0f, 1.0f, {0, 0, 1000, 130}},
      {"zoom 2, whole frame", 2.0f, 2.0f, {0, 0, 2000, 260}},
      {"zoom 1.5, window off the pixel grid", 1.5f, 1.5f, {1240, 60, 240, 130}},
      {"zoom 3", 3.0f, 3.0f, {2490, 130, 460, 240}},
      {"zoom 2, a region over the right half", 2.0f, 2.0f, {1810, 70, 200, 200}},
      {"zoom 2, a thin region through the middle", 2.0f, 2.0f, {1650, 160, 320, 9}},
      {"zoom 2 after zoom 1", 2.0f, 1.0f, {1660, 85, 310, 160}},
      {"zoom 1 after zoom 2", 1.0f, 2.0f, {830, 40, 160, 85}},
      {"zoom 2, shifted by a fraction", 2.0f, 2.0f, {1660, 85, 310, 160}, 0.25f},
  };
  const float values[][7] = {
      {0, 0, 0, 4, 0, 0, 100}, {12, 0, -0.5f, 2.5f, 30, 1, 60}, {-6, 1, 0.4f, 16, 100, 0, 100}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CrushView view(settings());
    const auto at = [&](float scale, const PixelRect& r) {
      return Transform::scale_then_translate(scale, static_cast<float>(-r.x) + row.shift, static_cast<float>(-r.y));
    };
    set_values(0, 0, 0, 8, 0, 0, 50);
    view.update(*state);
    Image earlier = underlay(row.target.w, row.target.h);
    const PixelRect near_window{static_cast<int32_t>(row.target.x * row.earlier_scale / row.scale),
                                static_cast<int32_t>(row.target.y * row.earlier_scale / row.scale), row.target.w,
                                row.target.h};
    view.draw(earlier.pixels(), DISPLAY, at(row.earlier_scale, near_window), {});
    for (const auto& v : values) {
      SCOPED_TRACE(testing::Message() << "bits " << v[3]);
      set_values(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
      view.update(*state);
      Image shown = underlay(row.target.w, row.target.h);
      Image expected = underlay(row.target.w, row.target.h);
      view.draw(shown.pixels(), DISPLAY, at(row.scale, row.target), {});
      draw_plainly(expected.pixels(), DISPLAY, at(row.scale, row.target), *view.last_values());
      size_t off = 0;
      for (size_t k = 0; k < shown.words().size(); ++k) off += shown.words()[k] != expected.words()[k] ? 1 : 0;
      EXPECT_EQ(off, 0u);
    }
  }
}

}  // namespace crush_view_test
}  // namespace marl::ui
