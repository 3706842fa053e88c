// What the CLAP shell costs on top of the engine (modulation included), and what a host pays
// to scan the module.
// Baselines run in the same process: the bare engine for the processor, a plain dlopen
// for the scan.

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cmath>

#include "bridge/telemetry.h"
#include "clap/abi/abi.h"
#include "host/audio_block.h"
#include "host/host.h"
#include "host/instance.h"
#include "host/plugin_file.h"
#include "ostrel/engine.h"
#include "ostrel/params.h"
#include "processing_plugin.h"

namespace {

namespace abi = orvane::clap::abi;
constexpr uint32_t FRAMES = 256;

void fill(orvane::host::AudioBlock& block) {
  for (uint32_t i = 0; i < FRAMES; ++i) {
    block.in(0)[i] = 0.8f * std::sin(0.01f * static_cast<float>(i));
    block.in(1)[i] = 0.6f * std::sin(0.013f * static_cast<float>(i));
  }
}

// How the engine gets from the input to the output: a copy and then crushing in place, as an
// engine that only works in place needs, or crushing from one buffer into the other, as the
// processor now runs it when the host's buffers differ.
enum class Buffers { CopyThenInPlace, Into };

// The engine on one stereo block, then the telemetry writer the processor runs after it when
// `tap` is given.
void engine_block(benchmark::State& state, Buffers buffers, orvane::bridge::TelemetryTap* tap) {
  ostrel::OstrelEngine engine(48000.0f);
  for (uint32_t i = 0; i < ostrel::PARAMS.size(); ++i) engine.set_param(i, ostrel::PARAMS[i].default_value);
  engine.reset();
  orvane::host::AudioBlock block(2, 2, FRAMES);
  fill(block);
  const float* in[2] = {block.in(0), block.in(1)};
  float* channels[2] = {block.out(0), block.out(1)};
  for (auto _ : state) {
    if (buffers == Buffers::CopyThenInPlace) {
      std::copy_n(block.in(0), FRAMES, block.out(0));
      std::copy_n(block.in(1), FRAMES, block.out(1));
      engine.process(channels, 2, FRAMES);
    } else {
      engine.process_into(in, channels, 2, FRAMES);
    }
    if (tap != nullptr) tap->write_block(channels, 2, FRAMES, &engine);
    benchmark::DoNotOptimize(block.out(0)[FRAMES - 1]);
  }
  state.SetItemsProcessed(state.iterations() * FRAMES);
}

// Baselines: the engine alone, both ways.
void bare_engine_block(benchmark::State& state) { engine_block(state, Buffers::CopyThenInPlace, nullptr); }
void bare_engine_into_block(benchmark::State& state) { engine_block(state, Buffers::Into, nullptr); }

// The engine and the telemetry the editor's meters and scope read: the scope ring (while a
// view watches it), the peaks and the engine's meter report.
void engine_telemetry_block(benchmark::State& state) {
  auto [tap, reader] = orvane::bridge::telemetry_with_frame(0);
  engine_block(state, Buffers::Into, &tap);
}

// The same block through the loaded module's process: link drain, event split at
// `events` value changes (or modulation amounts), telemetry. Called directly on this thread: the benchmark
// measures the plug-in, not the host's thread hand-over.
void process_block(benchmark::State& state, bool modulate) {
  bench_support::ProcessingPlugin loaded(state, FRAMES);
  if (!loaded.ok()) return;
  const abi::clap_plugin* plugin = loaded.plugin();
  orvane::host::AudioBlock block(2, 2, FRAMES);
  fill(block);
  const auto events = static_cast<uint32_t>(state.range(0));
  for (uint32_t e = 0; e < events; ++e) {
    const uint32_t time = e * FRAMES / (events + 1);
    if (modulate) {
      block.in_events.push_mod(time, 7, -10.0 - e % 2);
    } else {
      block.in_events.push_value(time, 7, 50.0 + e % 2);
    }
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(plugin->process(plugin, &block.process(FRAMES)));
  }
  state.SetItemsProcessed(state.iterations() * FRAMES);
}

void plugin_process_block(benchmark::State& state) { process_block(state, false); }

// The same block with `events` modulation amounts instead of value changes: the engine hears
// base + amount, and the amounts are published for the editor after the block.
void plugin_modulated_block(benchmark::State& state) { process_block(state, true); }

// Baseline for the scan: mapping the module and resolving its symbols, nothing else.
void dlopen_module(benchmark::State& state) {
  for (auto _ : state) {
    void* handle = dlopen(OSTREL_CLAP_PATH, RTLD_NOW | RTLD_LOCAL);
    benchmark::DoNotOptimize(dlsym(handle, "clap_entry"));
    dlclose(handle);
  }
}

// What a host does when it scans: load, init, create, read every parameter, destroy, unload.
void scan_module(benchmark::State& state) {
  for (auto _ : state) {
    auto file = orvane::host::PluginFile::open(OSTREL_CLAP_PATH);
    orvane::host::Host host;
    auto instance = orvane::host::PluginInstance::create(*file, host);
    const auto* params = instance->extension<abi::clap_plugin_params>(abi::CLAP_EXT_PARAMS);
    for (uint32_t i = 0; i < params->count(instance->plugin()); ++i) {
      abi::clap_param_info info{};
      params->get_info(instance->plugin(), i, &info);
      char text[64];
      params->value_to_text(instance->plugin(), info.id, info.default_value, text, sizeof text);
      benchmark::DoNotOptimize(text[0]);
    }
  }
}

}  // namespace

BENCHMARK(bare_engine_block);
BENCHMARK(bare_engine_into_block);
BENCHMARK(engine_telemetry_block);
BENCHMARK(plugin_process_block)->Arg(0)->Arg(4)->Arg(32);
BENCHMARK(plugin_modulated_block)->Arg(4)->Arg(32);
BENCHMARK(dlopen_module)->Unit(benchmark::kMicrosecond);
BENCHMARK(scan_module)->Unit(benchmark::kMicrosecond);
