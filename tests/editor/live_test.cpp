// The live view: what each view tick takes from the telemetry words, when the meter and
// scope widgets repaint, and level matching.

#include "editor/live.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "binding/param_knob.h"
#include "binding/unbound.h"
#include "core/widgets/meter.h"
#include "editor/view/editor_view.h"
#include "support/recording_link.h"
#include "support/solid_raster.h"
#include "support/widget_render.h"

namespace orvane::editor {
namespace live_test {

using Tag = core::ControlKind::Tag;
using Names = std::vector<std::string>;

// Follows audio telemetry into the live view and from there to the screen. A Player writes sine
// blocks into a telemetry tap, and a view tick or a direct Live::update reads them into meter
// slots, engine peaks and a triggered scope frame. Change counters in that record decide whether
// the widgets repaint. Time is passed in by the test in milliseconds, so falling meters need no
// real waiting. Level matching then turns recorded peaks into an undoable gain edit.
constexpr model::ParamSpec TABLE[] = {
    {.name = "Gain", .min = 0, .max = 4, .default_value = 1, .id = 1, .decimals = 2},
};
// The ids equal the positions in the array. The meters sit at 1 and 3 with a scope between them,
// so a slot's index cannot be mistaken for its control id.
constexpr core::Control CONTROLS[] = {
    {.rect = {10, 10, 40, 40}, .name = "gain", .kind = core::ControlKind::of(Tag::Knob), .id = 0},
    {.rect = {60, 10, 21, 161}, .name = "level", .kind = core::ControlKind::of(Tag::Meter), .id = 1},
    {.rect = {90, 10, 200, 80}, .name = "scope", .kind = core::ControlKind::of(Tag::Scope), .id = 2},
    {.rect = {300, 10, 21, 161}, .name = "second", .kind = core::ControlKind::of(Tag::Meter), .id = 3},
};
const core::Layout LIVE_LAYOUT{CONTROLS, {}, {330, 180}};
// The same knob without a meter or scope, for showing that the record is kept even when nothing
// draws it.
const core::Layout KNOB_ONLY{std::span(CONTROLS).first(1), {}, {330, 180}};

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

// A sine of exactly 100 samples a period, the same floats every period.
float sine(uint64_t n) { return std::sin(TAU * (static_cast<float>(n % 100) + 0.5f) / 100.0f); }

// Plays the audio side: stereo blocks of a sine at `amplitude` into the telemetry.
class Player {
 public:
  explicit Player(bridge::TelemetryTap& tap) : tap_(tap) {}
  // Both channels get the same samples. The phase carries on from `written_`, so the sine stays
  // continuous however the audio is cut into blocks.
  void play(uint32_t frames, float amplitude = 0.5f) {
    left_.resize(frames);
    right_.resize(frames);
    for (uint32_t i = 0; i < frames; ++i) left_[i] = right_[i] = amplitude * sine(written_ + i);
    const float* channels[] = {left_.data(), right_.data()};
    tap_.write_block(channels, 2, frames, nullptr);
    written_ += frames;
  }

 private:
  bridge::TelemetryTap& tap_;
  std::vector<float> left_, right_;
  uint64_t written_ = 0;
};

class LiveTest : public ::testing::Test {
 protected:
  std::unique_ptr<EditorState> make(const core::Layout& layout) {
    std::vector<std::unique_ptr<binding::Binding>> bindings;
    bindings.push_back(std::make_unique<binding::ParamKnob>(0, 200.0f, 0.1f, 0.01f));
    for (size_t i = 1; i < layout.controls.size(); ++i) bindings.push_back(std::make_unique<binding::Unbound>());
    auto owned = std::make_unique<test_support::RecordingLink>(sent, host);
    link = owned.get();
    tap = &link->attach_telemetry();
    return std::make_unique<EditorState>(layout, TABLE, std::move(bindings), std::move(owned));
  }

  // Renders and names the controls repainted, sorted; "other" for any other rectangle.
  Names render(EditorState& state, EditorView& view) {
    const auto size = view.frame_size();
    frame.resize(size.width, size.height);
    Names names;
    for (const core::PixelRect& rect : view.render(state, frame.pixels())) {
      // A repainted rectangle counts as a control only if it equals that control's scaled
      // rectangle exactly, so a partial or merged repaint shows up as "other".
      const auto hit = std::ranges::find_if(CONTROLS, [&](const core::Control& c) {
        return c.rect.to_physical(view.scale()) == rect;
      });
      names.emplace_back(hit == std::end(CONTROLS) ? "other" : std::string(hit->name));
    }
    // Sorting keeps the comparisons independent of the order in which the view paints.
    std::ranges::sort(names);
    return names;
  }

  std::unique_ptr<EditorView> view_over(EditorState& state) {
    return std::make_unique<EditorView>(state, std::make_unique<test_support::SolidRaster>(state.layout().size, core::argb(255, 32, 32, 36)));
  }

  std::vector<bridge::EngineMessage> sent;
  std::vector<std::pair<uint32_t, float>> host;
  test_support::RecordingLink* link = nullptr;
  bridge::TelemetryTap* tap = nullptr;
  core::Image frame;
};

TEST_F(LiveTest, BuildsOneMeterSlotPerMeterControlInLayoutOrder) {
  const Live live(LIVE_LAYOUT);
  ASSERT_EQ(live.meters.size(), 2u);
  EXPECT_EQ(live.meters[0].control, 1);
  EXPECT_EQ(live.meters[1].control, 3);
  for (const MeterSlot& slot : live.meters) EXPECT_EQ(slot.source, 0);
  EXPECT_EQ(live.capture.size(), Live::CAPTURE);
  EXPECT_EQ(live.meter_style, core::MeterStyle{});
  EXPECT_EQ(live.scope_style, core::ScopeStyle{});
}

TEST_F(LiveTest, TriggerPicksTheSameWindowWhereverTheRingStands) {
  std::vector<float> first;
  for (uint32_t extra : {0u, 1u, 37u, 99u, 1000u, 4095u, 5003u}) {
    SCOPED_TRACE(extra);
    auto [writer, reader] = bridge::telemetry_with_frame(0);
    Player player(writer);
    // Whole blocks of 256, then a ragged end: the ring's write position lands anywhere.
    for (int b = 0; b < 20; ++b) player.play(256);
    player.play(extra);
    Live live(LIVE_LAYOUT);
    live.update(reader, 0.0);
    ASSERT_EQ(live.scope_frame.size(), Live::FRAME);
    EXPECT_EQ(live.scope_frame[0], 0.5f * sine(0)) << "starts just after a rising zero crossing";
    if (first.empty()) first = live.scope_frame;
    EXPECT_EQ(live.scope_frame, first);
  }
}

TEST_F(LiveTest, WithoutMetersOrScopesTheStepStillRunsButReadsNoScope) {
  auto state = make(KNOB_ONLY);
  auto view = view_over(*state);
  Player player(*tap);
  render(*state, *view);
  EXPECT_TRUE(state->live().meters.empty());
  EXPECT_FALSE(state->live().reads_scope);
  player.play(4096);
  tap->report(2, 0.25f, -0.5f);
  view->tick(*state, 16.0);
  EXPECT_EQ(state->live().scope_captures, 0u) << "no control shows the scope";
  EXPECT_TRUE(state->live().scope_frame.empty());
  EXPECT_EQ(state->live().engine_peaks[2], (std::pair{0.25f, 0.5f}));
  EXPECT_FALSE(view->has_damage()) << "nothing shows the record";
  player.play(100);
  view->tick(*state, 32.0);
  EXPECT_EQ(state->live().scope_captures, 0u);
  EXPECT_EQ(state->live().engine_peaks[2], (std::pair{0.0f, 0.0f})) << "taken at the previous tick";

}

TEST_F(LiveTest, WithAScopeTheStepCapturesEveryTickAndKeepsTheScopeWritten) {
  auto state = make(LIVE_LAYOUT);
  auto view = view_over(*state);
  Player player(*tap);
  render(*state, *view);
  EXPECT_TRUE(state->live().reads_scope);
  player.play(4096);
  view->tick(*state, 16.0);
  EXPECT_EQ(state->live().scope_captures, 1u);
  EXPECT_EQ(state->live().scope_changes, 1u);
  EXPECT_EQ(state->live().scope_taken, 16.0);
  // Another period of the same sine: a new capture of the very same window.
  player.play(100);
  view->tick(*state, 32.0);
  EXPECT_EQ(state->live().scope_captures, 2u);
  EXPECT_EQ(state->live().scope_changes, 1u);
  // Read every tick, the scope keeps being written however long the audio runs.
  for (int tick = 0; tick < 200; ++tick) {
    player.play(768);
    view->tick(*state, 48.0 + 16.0 * tick);
  }
  EXPECT_EQ(state->live().scope_captures, 202u);
}

TEST_F(LiveTest, WidgetsRepaintOnlyWhenTheirCountersMove) {
  auto state = make(LIVE_LAYOUT);
  auto view = view_over(*state);
  Player player(*tap);
  render(*state, *view);
  struct Step {
    const char* what;
    uint32_t frames;  // audio played before the tick
    double now;
    Names repainted;
  };
  // The state carries over from row to row. One more period gives the same window and peaks, so
  // nothing repaints. Without new audio the meters fall but the scope keeps its last frame. The
  // jump to 6000 lets the meters reach rest in one tick, and the tick after it finds nothing left
  // to change.
  const Step steps[] = {
      {"no audio yet", 0, 0.0, {}},
      {"a sine arrives", 4096, 16.0, {"level", "scope", "second"}},
      {"the same window again, same peaks", 100, 32.0, {}},
      {"audio stops: the meters fall, the scope stays", 0, 48.0, {"level", "second"}},
      {"silent for a while", 0, 6000.0, {"level", "second"}},
      {"silent and settled", 0, 6016.0, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.frames > 0) player.play(step.frames);
    view->tick(*state, step.now);
    EXPECT_EQ(render(*state, *view), step.repainted);
  }
}

TEST_F(LiveTest, AMeterFollowsALevelThatCreepsUpSlowerThanItsThreshold) {
  // Steps of 0.03 dB every 16 ms tick: each alone is below the 0.05 dB that counts as a
  // change, but the meter must still follow the fade.
  auto state = make(LIVE_LAYOUT);
  Player player(*tap);
  float db = -30.0f;
  for (int tick = 0; tick < 200; ++tick, db += 0.03f) {
    player.play(768, std::pow(10.0f, db / 20.0f) / sine(25));
    state->update_live(16.0 * tick);
    SCOPED_TRACE(tick);
    ASSERT_NEAR(state->live().meters[0].shown.level[0], db, 0.05f);
  }
  EXPECT_GE(state->live().meters[0].changes, 99u) << "a redraw about every other tick";
}

TEST_F(LiveTest, TheMeterShowsTheLevelPlayed) {
  auto state = make(LIVE_LAYOUT);
  auto view = view_over(*state);
  Player player(*tap);
  player.play(4096, 0.5f);  // −6.02 dB
  view->tick(*state, 16.0);
  render(*state, *view);
  const core::MeterStyle style;
  // Segments are 5 units with 1 unit gaps from the bottom of (60, 10, 21, 161); segment i
  // starts at −48 + 2 i dB: 20 (−8 dB) is lit, 21 (−6 dB) is not.
  const auto segment_word = [&](uint32_t column, uint32_t i) {
    // The meter is 21 wide: two columns of 10 with a gap of 1, hence 11 between their middles.
    // Segments repeat every 6 units upwards, and going 3 up from a segment's foot lands inside its
    // lit part. Segment 20 is read at y 48.
    return frame.at(60 + 5 + 11 * column, 10 + 161 - 6 * i - 3);
  };
  for (uint32_t column = 0; column < 2; ++column) {
    SCOPED_TRACE(column);
    // The colour is asked for at -7 dB, the middle of the segment that runs from -8 to -6.
    EXPECT_TRUE(core::near(segment_word(column, 20), core::word_of(core::Meter::zone_colour(style, -7.0f))));
    // The wider tolerance of 40 makes this stricter: the unlit segment must be clearly unlike its
    // lit colour, not merely a shade off.
    EXPECT_FALSE(core::near(segment_word(column, 21), core::word_of(core::Meter::zone_colour(style, -5.0f)), 40));
  }
}

TEST_F(LiveTest, MatchLevelSetsTheGainAsOneUndoableStep) {
  struct Row {
    const char* what;
    uint64_t meter;
    std::pair<float, float> peaks;
    uint32_t param;
    float target;
    std::optional<float> gain;  // none: refused, nothing changes
  };
  const Row rows[] = {
      {"−6 dB from a level of 0.5", 0, {0.5f, 0.25f}, 0, -6.0f, 1.0023745f},
      {"the louder channel counts", 1, {0.25f, 0.5f}, 0, -6.0f, 1.0023745f},
      {"not a number gives way to the other", 3, {NAN, 0.5f}, 0, -6.0f, 1.0023745f},
      {"clamped to the parameter's range", 2, {0.01f, 0.0f}, 0, 0.0f, 4.0f},
      {"meter 4 does not exist", 4, {0.5f, 0.5f}, 0, -6.0f, std::nullopt},
      {"a level of 0.001 is too quiet", 0, {0.001f, 0.001f}, 0, -6.0f, std::nullopt},
      {"both not a number", 0, {NAN, NAN}, 0, -6.0f, std::nullopt},
      {"a parameter outside the table", 0, {0.5f, 0.5f}, 1, -6.0f, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    sent.clear();
    auto state = make(LIVE_LAYOUT);
    if (row.meter < 4) {
      link->put_engine_peaks(static_cast<uint32_t>(row.meter), row.peaks);
      state->update_live(0.0);
    }
    EXPECT_EQ(state->match_level(row.meter, row.param, row.target), row.gain.has_value());
    if (!row.gain) {
      EXPECT_EQ(state->model().value(0), 1.0f);
      EXPECT_TRUE(sent.empty());
      continue;
    }
    EXPECT_NEAR(state->model().value(0), *row.gain, 1e-5f);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].kind, bridge::MessageKind::Begin);
    EXPECT_EQ(sent[1].kind, bridge::MessageKind::Value);
    EXPECT_EQ(sent[2].kind, bridge::MessageKind::End);
    EXPECT_TRUE(state->undo());
    EXPECT_EQ(state->model().value(0), 1.0f);
  }
}

TEST_F(LiveTest, AMatchLevelRequestReadsTheEngineMeterThroughTheView) {
  auto state = make(LIVE_LAYOUT);
  auto view = view_over(*state);
  tap->report(1, 0.5f, 0.1f);
  view->tick(*state, 16.0);
  state->view_requests().push_back(
      {.kind = binding::ViewRequestKind::MatchLevel, .param = 0, .value = -6.0f, .meter = 1});
  view->tick(*state, 32.0);
  EXPECT_NEAR(state->model().value(0), 1.0023745f, 1e-5f);
}

}  // namespace live_test
}  // namespace orvane::editor
