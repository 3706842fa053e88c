// What an open editor costs the host's main thread at rest, ticked the way its window ticks
// it: every 16 ms the host's timer enters the plug-in (editor pump, flush request, host
// reports), then the view's tick over the instance's own editor state and telemetry, and a
// render that repaints nothing. Between two ticks the audio side processes 16 ms of a steady
// tone through the plug-in's process, as a host's audio thread would; the baseline in the
// same run is that audio alone, so the difference is the editor's share.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "clap/abi/abi.h"
#include "clap/descriptor.h"
#include "clap/instance.h"
#include "core/raster/embedded_raster.h"
#include "editor/view/editor_view.h"
#include "host/audio_block.h"
#include "host/host.h"
#include "ostrel/faceplate.h"
#include "ostrel/plugin.h"

namespace {

namespace abi = orvane::clap::abi;

constexpr uint32_t BLOCK = 256;
constexpr uint32_t BLOCKS_PER_TICK = 3;  // 768 frames: 16 ms at 48 kHz

// An Ostrel instance in this process with its editor state under a view, as an open window
// holds it, and its audio running.
struct OpenEditor {
  OpenEditor() : block(2, 2, BLOCK) {
    plugin = orvane::clap::Clap::create(ostrel::product(), desc.get(), host.clap());
    plugin->init(plugin);
    plugin->activate(plugin, 48000.0, 1, BLOCK);
    plugin->start_processing(plugin);
    timer = static_cast<const abi::clap_plugin_timer_support*>(plugin->get_extension(plugin, abi::CLAP_EXT_TIMER_SUPPORT));
    view = std::make_unique<orvane::editor::EditorView>(
        editor(), std::make_unique<orvane::core::EmbeddedRaster>(ostrel::faceplate::FACEPLATE,
                                                                 orvane::core::Rgba::of(32, 32, 36)));
    for (int i = 0; i < 8; ++i) play_and_tick(true);
  }
  ~OpenEditor() {
    view.reset();
    plugin->stop_processing(plugin);
    plugin->deactivate(plugin);
    plugin->destroy(plugin);
  }

  orvane::editor::EditorState& editor() { return *orvane::clap::Clap::from(plugin)->main()->editor.borrow_mut(); }

  void play() {
    for (uint32_t b = 0; b < BLOCKS_PER_TICK; ++b) {
      for (uint32_t i = 0; i < BLOCK; ++i, ++n) {
        block.in(0)[i] = block.in(1)[i] = 0.5f * std::sin(0.0577f * static_cast<float>(n % 10890));
      }
      benchmark::DoNotOptimize(plugin->process(plugin, &block.process(BLOCK)));
    }
  }

  // One timer period: the host's timer call, then the window's tick and render.
  void tick() {
    timer->on_timer(plugin, 0);
    auto& state = editor();
    view->tick(state, now += 16.0);
    const auto size = view->frame_size();
    if (frame.width() != size.width || frame.height() != size.height) frame.resize(size.width, size.height);
    benchmark::DoNotOptimize(view->render(state, frame.pixels()).size());
  }

  void play_and_tick(bool audio) {
    if (audio) play();
    tick();
  }

  orvane::clap::Descriptor desc{ostrel::product()};
  orvane::host::Host host;
  const abi::clap_plugin* plugin = nullptr;
  const abi::clap_plugin_timer_support* timer = nullptr;
  std::unique_ptr<orvane::editor::EditorView> view;
  orvane::core::Image frame;
  orvane::host::AudioBlock block;
  uint64_t n = 0;
  double now = 0.0;
};

// Baseline: 16 ms of audio through process, no editor tick.
void idle_audio_only(benchmark::State& state) {
  OpenEditor open;
  for (auto _ : state) open.play();
}
BENCHMARK(idle_audio_only)->Unit(benchmark::kMicrosecond);

// 16 ms of audio and one timer period of the open editor at rest.
void idle_audio_and_tick(benchmark::State& state) {
  OpenEditor open;
  for (auto _ : state) open.play_and_tick(true);
}
BENCHMARK(idle_audio_and_tick)->Unit(benchmark::kMicrosecond);

// One timer period of the open editor with no audio running.
void idle_tick_silent(benchmark::State& state) {
  OpenEditor open;
  for (auto _ : state) open.play_and_tick(false);
}
BENCHMARK(idle_tick_silent)->Unit(benchmark::kMicrosecond);

}  // namespace
