// What the editor view costs per frame, through everything a window drives: a full frame
// (opening the editor, a zoom step) against one step of a knob drag (a pointer move over
// the dragged knob, through the recogniser, the binding, the model, synchronisation and
// the render of what that damaged, value tooltip included), and an idle timer tick that
// finds nothing changed. Zoom 1 draws 1290 x 150 pixels, zoom 2 2580 x 300. The drag runs
// on Bit Depth, which the crush display follows (so the display is redrawn too), and on
// Decay, which it does not; the floor under a step is copying the pixels it damages.

#include <benchmark/benchmark.h>

#include <cmath>
#include <span>
#include <vector>

#include "ostrel/faceplate.h"
#include "snapshot/view_frame.h"

namespace {

using orvane::core::Point;
using orvane::core::RawInput;
using orvane::core::RawKind;
using ostrel::faceplate::ControlSlot;
using ostrel::snapshot::ViewFrame;

Point knob_centre(ControlSlot slot) {
  const auto& r = ostrel::faceplate::CONTROLS[ostrel::faceplate::id(slot)].rect;
  return {r.x + r.w / 2.0f, r.y + r.h / 2.0f};
}

// Baseline: every pixel composed again, the images already made for the scale.
void view_full_frame(benchmark::State& state) {
  ViewFrame frame;
  const auto zoom = static_cast<float>(state.range(0));
  frame.set_scale(zoom);
  frame.render();
  for (auto _ : state) {
    frame.set_scale(zoom);
    benchmark::DoNotOptimize(frame.render().size());
  }
}
BENCHMARK(view_full_frame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A zoom step back and forth between 1 and 2, drawn whole each time: the window keeps the
// images of the zoom it shows only, so each step makes the faceplate and the skins again
// (against view_full_frame, which finds them made).
void view_zoom_change(benchmark::State& state) {
  ViewFrame frame;
  frame.render();
  float zoom = 1.0f;
  for (auto _ : state) {
    zoom = zoom == 1.0f ? 2.0f : 1.0f;
    frame.set_scale(zoom);
    benchmark::DoNotOptimize(frame.render().size());
  }
}
BENCHMARK(view_zoom_change)->Unit(benchmark::kMillisecond);

// A drag on the knob in `slot` under way: a unit at a time, up and down between 90 units
// either side of the press, which keeps both knobs inside their range.
struct Drag {
  Drag(ControlSlot slot, float zoom) : start(knob_centre(slot)), y(start.y - 10.0f) {
    frame.set_scale(zoom);
    frame.send(RawInput{RawKind::Move{{}, start}, t += 8});
    frame.send(RawInput{RawKind::Down{{}, start, orvane::core::Button::left()}, t += 8});
    frame.send(RawInput{RawKind::Move{{}, {start.x, y}}, t += 8});
    frame.render();
  }

  // One pointer move and the render of what it damaged.
  std::span<const orvane::core::PixelRect> step() {
    if (std::abs(y + dy - start.y) > 90.0f) dy = -dy;
    y += dy;
    frame.send(RawInput{RawKind::Move{{}, {start.x, y}}, t += 8});
    return frame.render();
  }

  ViewFrame frame;
  Point start;
  float y;
  float dy = -1.0f;
  double t = 0.0;
};

// One pointer move of a drag on the knob in `slot`.
void view_drag_step(benchmark::State& state, ControlSlot slot) {
  Drag drag(slot, static_cast<float>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(drag.step().size());
}
BENCHMARK_CAPTURE(view_drag_step, bit_depth, ControlSlot::BitDepth)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(view_drag_step, decay, ControlSlot::Decay)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The floor under a drag step: copying the pixels one step damages (knob, value tooltip
// and, for Bit Depth, the display) from the frame into a buffer of its size, no drawing.
void view_drag_floor(benchmark::State& state, ControlSlot slot) {
  Drag drag(slot, static_cast<float>(state.range(0)));
  const auto rects = drag.step();
  const std::vector<orvane::core::PixelRect> damaged(rects.begin(), rects.end());
  const orvane::core::Image& shown = drag.frame.image();
  const orvane::core::Pixels from{const_cast<uint32_t*>(shown.words().data()), shown.width(), shown.height(),
                                  shown.width()};
  orvane::core::Image copy(shown.width(), shown.height());
  uint64_t bytes = 0;
  for (const auto& r : damaged) bytes += uint64_t{r.w} * r.h * 4;
  for (auto _ : state) {
    for (const auto& r : damaged) orvane::core::copy_pixels(from.sub(r), copy.pixels(), r.x, r.y);
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(view_drag_floor, bit_depth, ControlSlot::BitDepth)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(view_drag_floor, decay, ControlSlot::Decay)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The window's timer with nothing to do: a tick, then a render that repaints nothing.
void view_idle_tick(benchmark::State& state) {
  ViewFrame frame;
  frame.set_scale(static_cast<float>(state.range(0)));
  double t = 0.0;
  frame.tick(t += 16);
  frame.render();
  for (auto _ : state) {
    frame.tick(t += 16);
    benchmark::DoNotOptimize(frame.render().size());
  }
}
BENCHMARK(view_idle_tick)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
