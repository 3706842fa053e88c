// What putting the editor on screen costs at zoom 2 (2580 x 300): one knob's rectangle, as
// a drag step presents it, against the whole frame, as a resize or an expose does. Both
// convert in the back buffer, push to the X server and wait until it has read the
// pixels, so the times are wall-clock. Needs a display: run under xvfb-run.

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <chrono>
#include <memory>
#include <thread>

#include "core/pixels.h"
#include "native/present/presenter.h"
#include "native/x11/x11_surface.h"
#include "ostrel/faceplate.h"
#include "x_window.h"

namespace {

constexpr float ZOOM = 2.0f;

// `paced` leaves the server a millisecond between frames, as a window's 16 ms frames do,
// so the time is what the host's main thread spends; without it presents follow each
// other and include waiting for the server to copy the previous one.
void present(benchmark::State& state, bool whole, bool paced) {
  const ostrel_bench::XWindow screen(2580, 300);
  if (!screen.ok()) {
    state.SkipWithError("no X display (run under xvfb-run)");
    return;
  }
  auto surface = orvane::native::x11::X11Surface::create(screen.connection, screen.window, screen.depth);
  if (!surface) {
    state.SkipWithError(surface.error().c_str());
    return;
  }
  orvane::native::x11::X11Surface& x11 = **surface;
  orvane::native::Presenter presenter(std::move(*surface));
  (void)presenter.resize(2580, 300);
  const bool shared = x11.shared();
  (void)presenter.present({}, true, false);
  const auto& gain = ostrel::faceplate::CONTROLS[ostrel::faceplate::id(ostrel::faceplate::ControlSlot::Gain)].rect;
  const orvane::core::PixelRect knob = gain.to_physical(ZOOM);
  for (auto _ : state) {
    // The frame is drawn into the target, as the window does, before each present.
    (void)presenter.target();
    benchmark::DoNotOptimize(presenter.present(std::span(&knob, 1), whole, false));
    if (paced) {
      state.PauseTiming();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      state.ResumeTiming();
    }
  }
  state.SetLabel(shared ? "MIT-SHM" : "PutImage");
  state.counters["pixels"] = whole ? 2580.0 * 300.0 : double(knob.w) * knob.h;
}

void present_knob(benchmark::State& state) { present(state, false, state.range(0) != 0); }
void present_full_frame(benchmark::State& state) { present(state, true, state.range(0) != 0); }
BENCHMARK(present_knob)->ArgName("paced")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(present_full_frame)->ArgName("paced")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
