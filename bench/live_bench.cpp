// What the live view costs in the editor: a timer tick after a block of audio, with the
// meters and the scope repainted, against a full frame of the same surface (a zoom step) at
// zoom 2. What the telemetry writer costs the audio thread is in shell_bench.cpp, beside the
// bare engine.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "binding/unbound.h"
#include "bridge/telemetry.h"
#include "editor/editor_state.h"
#include "editor/view/editor_view.h"
#include "support/recording_link.h"
#include "support/solid_raster.h"

namespace {

using orvane::core::ControlKind;
using Tag = ControlKind::Tag;

// A strip the size of the editor's with two meters either side of a wide scope.
constexpr orvane::core::Control CONTROLS[] = {
    {.rect = {20, 12, 21, 126}, .name = "in", .kind = ControlKind::of(Tag::Meter), .id = 0},
    {.rect = {60, 12, 1150, 126}, .name = "scope", .kind = ControlKind::of(Tag::Scope), .id = 1},
    {.rect = {1240, 12, 21, 126}, .name = "out", .kind = ControlKind::of(Tag::Meter), .id = 2},
};
const orvane::core::Layout LAYOUT{CONTROLS, {}, {1290, 150}};

// The live surface at zoom 2, with the audio side's telemetry writer in reach.
struct LiveFrame {
  static constexpr uint32_t TICK_FRAMES = 768;  // 16 ms at 48 kHz

  LiveFrame() : left(TICK_FRAMES), right(TICK_FRAMES) {
    std::vector<std::unique_ptr<orvane::binding::Binding>> bindings;
    for (size_t i = 0; i < std::size(CONTROLS); ++i) bindings.push_back(std::make_unique<orvane::binding::Unbound>());
    auto link = std::make_unique<orvane::test_support::RecordingLink>(sent, host);
    tap = &link->attach_telemetry();
    state = std::make_unique<orvane::editor::EditorState>(LAYOUT, std::span<const orvane::model::ParamSpec>{},
                                                          std::move(bindings), std::move(link));
    view = std::make_unique<orvane::editor::EditorView>(
        *state, std::make_unique<orvane::test_support::SolidRaster>(LAYOUT.size, orvane::core::argb(255, 32, 32, 36)));
    view->set_scale(2.0f);
    // Half a swell, so the scope starts with a trace of the loudness the measured ticks
    // average: a trace's cost grows with its length.
    for (int i = 0; i < 32; ++i) play_and_tick();
    render();
  }

  // 16 ms of a tone that swells a little every tick, so the meters keep rising and redraw
  // every time, then the window's timer tick.
  void play_and_tick() {
    const float amplitude = 0.6f + 0.3f * static_cast<float>((n / TICK_FRAMES) % 64) / 64.0f;
    for (uint32_t i = 0; i < TICK_FRAMES; ++i, ++n) {
      left[i] = amplitude * std::sin(0.0577f * static_cast<float>(n));
      right[i] = 0.7f * left[i];
    }
    const float* channels[] = {left.data(), right.data()};
    tap->write_block(channels, 2, TICK_FRAMES, nullptr);
    view->tick(*state, now += 16.0);
  }

  size_t render() {
    const auto size = view->frame_size();
    frame.resize(size.width, size.height);
    return view->render(*state, frame.pixels()).size();
  }

  std::vector<orvane::bridge::EngineMessage> sent;
  std::vector<std::pair<uint32_t, float>> host;
  orvane::bridge::TelemetryTap* tap = nullptr;
  std::unique_ptr<orvane::editor::EditorState> state;
  std::unique_ptr<orvane::editor::EditorView> view;
  orvane::core::Image frame;
  std::vector<float> left, right;
  uint64_t n = 0;
  double now = 0.0;
};

// Baseline: every pixel of the surface composed again, the scope holding a full trace.
void live_full_frame(benchmark::State& state) {
  LiveFrame live;
  for (auto _ : state) {
    live.view->set_scale(2.0f);
    benchmark::DoNotOptimize(live.render());
  }
}
BENCHMARK(live_full_frame)->Unit(benchmark::kMicrosecond);

// A timer tick after 16 ms of audio: the tick captures the scope, finds the trigger and
// runs the ballistics; the render repaints the two meters and the scope.
void live_meter_scope_frame(benchmark::State& state) {
  LiveFrame live;
  size_t repainted = 0;
  for (auto _ : state) {
    live.play_and_tick();
    repainted += live.render();
  }
  state.counters["repainted"] = benchmark::Counter(static_cast<double>(repainted), benchmark::Counter::kAvgIterations);
}
BENCHMARK(live_meter_scope_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
