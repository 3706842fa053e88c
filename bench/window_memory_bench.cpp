// What an open editor window costs in memory, as a DAW sees it: the real window on an X
// server (run under xvfb-run), opened the way the plug-in opens it, measured from the
// process's own /proc/self/smaps_rollup and against the same process with the editor
// closed: the anonymous and shared PSS (the MIT-SHM back buffer counts half, as the
// server maps it too; file pages are left out, their share moves with whatever else runs
// the same libraries), the heap in use (mallinfo2) and the resident shared segment, and
// `editor`, heap plus segment, what the window holds in all. Beside
// the totals, each buffer the window keeps: the back buffer it draws into, the faceplate
// images, the skins' layer images and the compositor's buffers for damaged rectangles,
// and the floor, one frame of the window's size. Reported as counters in MiB, one row per
// way of reaching the zoom.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "native/window.h"
#include "native/x11/x11_shell.h"
#include "ostrel/editor_definition.h"
#include "support/recording_link.h"
#include "x_window.h"

namespace {

constexpr double MIB = 1024.0 * 1024.0;

// The process's memory at one moment, in bytes.
struct Footprint {
  double pss = 0;
  double heap = 0;
  // The resident part of the System V shared memory the process maps: the MIT-SHM segment.
  double shared_segments = 0;
};

// The "Name: N kB" value of every line of `path` whose name is `name`, summed; only
// inside mappings whose header line contains `within` when that is not empty.
double kib_sum(const char* path, const std::string& name, const std::string& within = {}) {
  std::ifstream in(path);
  std::string line;
  bool inside = within.empty();
  double kib = 0;
  while (std::getline(in, line)) {
    const bool header = !line.empty() && line.find(':') > line.find(' ');
    if (header && !within.empty()) inside = line.find(within) != std::string::npos;
    if (!inside || !line.starts_with(name + ":")) continue;
    std::istringstream fields(line.substr(name.size() + 1));
    double value = 0;
    fields >> value;
    kib += value;
  }
  return kib * 1024.0;
}

Footprint footprint() {
  // Freed blocks go back to the system first, so the figures are what is in use.
  malloc_trim(0);
  const struct mallinfo2 info = mallinfo2();
  const double pss = kib_sum("/proc/self/smaps_rollup", "Pss_Anon") + kib_sum("/proc/self/smaps_rollup", "Pss_Shmem");
  return {pss, static_cast<double>(info.uordblks + info.hblkhd),
          kib_sum("/proc/self/smaps", "Rss", "SYSV")};
}

// One instance's editor state and, while open, its window.
struct Editor {
  std::vector<orvane::bridge::EngineMessage> sent;
  std::vector<std::pair<uint32_t, float>> host;
  orvane::native::EditorCell state{ostrel::state(std::make_unique<orvane::test_support::RecordingLink>(sent, host))};
  std::optional<orvane::native::EmbeddedWindow> window;

  bool open(const ostrel_bench::XWindow& parent, float zoom) {
    orvane::native::x11::X11Shell shell({.scale = 1.0, .wake = {}});
    auto opened = orvane::native::open_embedded(shell, {"x11", parent.window},
                                                {"Ostrel", {1290, 150}, zoom, false, true}, state,
                                                ostrel::faceplate_raster());
    if (!opened) return false;
    window.emplace(std::move(*opened));
    run();
    return true;
  }
  void zoom(float zoom) {
    window->set_zoom(zoom);
    run();
  }
  // A host's timer for a while: the map, the resize, the expose and their frames.
  void run() {
    for (int i = 0; i < 30; ++i) {
      window->tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
};

// The ways to reach a zoom: opened at it, or stepped to it from the ones listed first.
struct Scene {
  const char* label;
  std::vector<float> zooms;
};
const Scene SCENES[] = {
    {"zoom 1", {1.0f}},
    {"zoom 2", {2.0f}},
    {"zoom 2, from 1", {1.0f, 2.0f}},
    {"zoom 1, from 2", {2.0f, 1.0f}},
};

void editor_window_memory(benchmark::State& state) {
  const ostrel_bench::XWindow parent(2600, 320);
  if (!parent.ok()) {
    state.SkipWithError("no X display (run under xvfb-run)");
    return;
  }
  const Scene& scene = SCENES[state.range(0)];
  for (auto _ : state) {
    Editor editor;
    // Once open and closed, so what any first editor sets up for the process (the
    // lettering's font, the X connection's tables) is in the closed figure too.
    if (!editor.open(parent, 1.0f)) {
      state.SkipWithError("the editor did not open");
      return;
    }
    editor.window.reset();
    const Footprint closed = footprint();
    (void)editor.open(parent, scene.zooms.front());
    for (size_t i = 1; i < scene.zooms.size(); ++i) editor.zoom(scene.zooms[i]);
    const Footprint open = footprint();

    const auto inner = editor.window->inner();
    const orvane::editor::EditorView::CachedBytes cached = inner->borrow()->view().cached_bytes();
    const orvane::core::PixelSize frame = inner->borrow()->view().frame_size();
    state.counters["pss_MiB"] = (open.pss - closed.pss) / MIB;
    state.counters["heap_MiB"] = (open.heap - closed.heap) / MIB;
    state.counters["shm_MiB"] = (open.shared_segments - closed.shared_segments) / MIB;
    state.counters["editor_MiB"] = (open.heap - closed.heap + open.shared_segments - closed.shared_segments) / MIB;
    state.counters["faceplate_MiB"] = static_cast<double>(cached.faceplate) / MIB;
    state.counters["skins_MiB"] = static_cast<double>(cached.skins) / MIB;
    state.counters["scratch_MiB"] = static_cast<double>(cached.scratch) / MIB;
    state.counters["floor_MiB"] = static_cast<double>(frame.width) * frame.height * 4.0 / MIB;
    state.SetLabel(scene.label);
  }
}
BENCHMARK(editor_window_memory)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
