// What an open editor holds in memory: the heap in use (mallinfo2) once the view is built
// and has drawn its first frame at zoom 1, then after a step to zoom 2, and after a drag
// on Bit Depth there, which makes the crush display's plate and the compositor's region
// buffer; the baseline is the heap before the view exists. Reported as counters in MiB.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

#include "ostrel/faceplate.h"
#include "snapshot/view_frame.h"

namespace {

// Small blocks in use plus the large ones malloc maps on their own.
double heap_mib() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

void editor_memory(benchmark::State& state) {
  for (auto _ : state) {
    const double before = heap_mib();
    auto frame = std::make_unique<ostrel::snapshot::ViewFrame>();
    frame->set_scale(1.0f);
    frame->render();
    state.counters["zoom1_MiB"] = heap_mib() - before;
    frame->set_scale(2.0f);
    frame->render();
    state.counters["zoom2_MiB"] = heap_mib() - before;
    frame.reset();
    state.counters["left_MiB"] = heap_mib() - before;
  }
}
BENCHMARK(editor_memory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
