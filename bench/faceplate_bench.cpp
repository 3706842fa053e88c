// What drawing the editor's faceplate costs: a full frame (opening the editor, a zoom step)
// against the frame a knob drag makes, where only the dragged knob is damaged. Both run
// through the real compositor, skins and artwork at zoom 1 (1290 x 150) and 2 (2580 x 300).

#include <benchmark/benchmark.h>

#include "snapshot/faceplate_frame.h"

namespace {

using ostrel::Param;
using ostrel::snapshot::FaceplateFrame;

// Baseline: everything repainted, images already cached for the scale.
void full_frame(benchmark::State& state) {
  FaceplateFrame frame;
  frame.set_scale(static_cast<float>(state.range(0)));
  frame.render();
  for (auto _ : state) {
    frame.compositor().damage_all();
    benchmark::DoNotOptimize(frame.render().size());
  }
}
BENCHMARK(full_frame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One step of a drag on the Bit Depth knob: the value changes, the knob and the crush display
// that shows it are redrawn.
void knob_drag_frame(benchmark::State& state) {
  FaceplateFrame frame;
  frame.set_scale(static_cast<float>(state.range(0)));
  frame.set_flags(ostrel::faceplate::ControlSlot::BitDepth, true, true);
  frame.render();
  float bits = 1.0f;
  for (auto _ : state) {
    bits = bits >= 16.0f ? 1.0f : bits + 0.05f;
    frame.set(Param::BitDepth, bits);
    benchmark::DoNotOptimize(frame.render().size());
  }
}
BENCHMARK(knob_drag_frame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
