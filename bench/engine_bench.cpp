// Engine throughput on stereo (or mono) 48 kHz blocks of 256 frames, at every dispatch level
// this CPU runs and through the built plug-in's process. Items are frames, so
// items_per_second / 48000 is how many times faster than realtime one core runs.

#include <benchmark/benchmark.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "clap/abi/abi.h"
#include "host/audio_block.h"
#include "marl/crush_reference.h"
#include "ostrel/engine.h"
#include "ostrel/params.h"
#include "processing_plugin.h"

namespace {

constexpr float RATE = 48000.0f;
constexpr uint32_t FRAMES = 256;

struct Setting {
  uint32_t index;
  float value;
};

// Noise at about −6 dBFS, fresh for every block so the crusher never sees its own output.
struct Blocks {
  std::vector<float> source_left, source_right, left, right;

  explicit Blocks(float level = 0.5f) : left(FRAMES), right(FRAMES) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(-level, level);
    for (uint32_t i = 0; i < FRAMES; ++i) {
      source_left.push_back(u(rng));
      source_right.push_back(u(rng));
    }
  }
  float* const* refill() {
    std::memcpy(left.data(), source_left.data(), FRAMES * sizeof(float));
    std::memcpy(right.data(), source_right.data(), FRAMES * sizeof(float));
    channels[0] = left.data();
    channels[1] = right.data();
    return channels;
  }
  float* channels[2] = {};
};

// The gain a host automates on every block of the automated rows: two values a tenth of a dB
// apart, so the controls glide all the time and every grid point ticks.
float automated_gain(int64_t block) { return block % 2 == 0 ? 0.0f : 0.1f; }

template <class Engine>
void run(benchmark::State& state, Engine& engine, uint32_t count, Blocks& blocks, bool automated) {
  int64_t block = 0;
  for (auto _ : state) {
    if (automated) engine.set_param(ostrel::index(ostrel::Param::Gain), automated_gain(block++));
    engine.process(blocks.refill(), count, FRAMES);
    benchmark::DoNotOptimize(blocks.left.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * FRAMES);
}

using ostrel::Param;
using Settings = std::vector<Setting>;

Setting set(Param param, float value) { return {ostrel::index(param), value}; }

// The costliest quantiser: a crossfaded depth, soft steps and the steepest curve.
const Settings HARDEST{set(Param::BitDepth, 4.5f), set(Param::Smoothing, 20.0f), set(Param::Gamma, -1.0f)};

// The settings every speed goal holds for; each row runs through the engine (best kernel)
// and through the scalar reference in the same process, so the ratio is one run's. Settled
// controls let the engine hand a whole block to the chain; the automated rows keep them
// gliding, so they show the cost per control block.
struct Row {
  const char* name;
  Settings settings;
  bool automated = false;
};
const Row ROWS[] = {
    {"default", {}},
    {"default_automated", {}, true},
    {"gamma_knob_-1", {set(Param::Gamma, -1.0f)}},
    {"gamma_knob_-1_automated", {set(Param::Gamma, -1.0f)}, true},
    {"gamma_knob_-0.5", {set(Param::Gamma, -0.5f)}},
    {"gamma_knob_0.3", {set(Param::Gamma, 0.3f)}},
    {"gamma_knob_1", {set(Param::Gamma, 1.0f)}},
    {"gamma_2", {set(Param::Gamma, 0.30103f)}},
    {"bits_4.5", {set(Param::BitDepth, 4.5f)}},
    {"bits_16_gamma_2", {set(Param::BitDepth, 16.0f), set(Param::Gamma, 0.30103f)}},
    {"smoothing_20", {set(Param::Smoothing, 20.0f)}},
    {"smoothing_100", {set(Param::Smoothing, 100.0f)}},
    {"bits_4.5_smoothing_20_gamma_-1", HARDEST},
    {"symmetric", {set(Param::CrushMode, 1.0f)}},
    {"symmetric_bits_4.5_smoothing_20_gamma_-1",
     {set(Param::CrushMode, 1.0f), set(Param::BitDepth, 4.5f), set(Param::Smoothing, 20.0f), set(Param::Gamma, -1.0f)}},
    {"mono", {set(Param::Stereo, 0.0f)}},
    {"separate", {set(Param::Stereo, 1.0f)}},
    {"range_linked", {set(Param::AutoGain, 1.0f)}},
    {"range_separate", {set(Param::AutoGain, 1.0f), set(Param::Stereo, 1.0f)}},
    {"range_mono", {set(Param::AutoGain, 1.0f), set(Param::Stereo, 0.0f)}},
    {"peak_linked", {set(Param::AutoGain, 1.0f), set(Param::Detect, 0.0f)}},
    {"peak_separate", {set(Param::AutoGain, 1.0f), set(Param::Detect, 0.0f), set(Param::Stereo, 1.0f)}},
    {"peak_mono", {set(Param::AutoGain, 1.0f), set(Param::Detect, 0.0f), set(Param::Stereo, 0.0f)}},
    {"range_gamma_-1_bits_4.5_smoothing_20",
     {set(Param::AutoGain, 1.0f), set(Param::Gamma, -1.0f), set(Param::BitDepth, 4.5f), set(Param::Smoothing, 20.0f)}},
};

template <class Engine>
void run_row(benchmark::State& state, Engine& e, const Row& row, uint32_t count, float level) {
  for (const Setting& s : row.settings) e.set_param(s.index, s.value);
  e.reset();
  Blocks blocks(level);
  run(state, e, count, blocks, row.automated);
  state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * FRAMES / RATE,
                                                    benchmark::Counter::kIsRate);
}

void engine(benchmark::State& state, const Row& row, uint32_t count, marl::dsp::CrushKernel kernel,
            float level = 0.5f) {
  ostrel::OstrelEngine e(RATE, kernel);
  run_row(state, e, row, count, level);
}

void scalar(benchmark::State& state, const Row& row) {
  marl::dsp::reference::ScalarEngine e(RATE);
  run_row(state, e, row, 2, 0.5f);
}

// The loaded module's process over the same blocks: the row's settings arrive as parameter
// events in the first block, then the host's blocks carry audio only (and, in the automated
// rows, one gain event at their start).
void plugin(benchmark::State& state, const Row& row) {
  bench_support::ProcessingPlugin loaded(state, FRAMES);
  if (!loaded.ok()) return;
  const orvane::clap::abi::clap_plugin* p = loaded.plugin();
  orvane::host::AudioBlock block(2, 2, FRAMES);
  Blocks blocks;
  const auto refill = [&] {
    std::memcpy(block.in(0), blocks.source_left.data(), FRAMES * sizeof(float));
    std::memcpy(block.in(1), blocks.source_right.data(), FRAMES * sizeof(float));
  };
  for (const Setting& s : row.settings) block.in_events.push_value(0, ostrel::PARAMS[s.index].id, s.value);
  refill();
  p->process(p, &block.process(FRAMES));
  block.in_events.clear();
  const uint32_t gain_id = ostrel::PARAMS[ostrel::index(Param::Gain)].id;
  int64_t host_block = 0;
  for (auto _ : state) {
    if (row.automated) {
      block.in_events.clear();
      block.in_events.push_value(0, gain_id, automated_gain(host_block++));
    }
    refill();
    benchmark::DoNotOptimize(p->process(p, &block.process(FRAMES)));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * FRAMES);
  state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * FRAMES / RATE,
                                                    benchmark::Counter::kIsRate);
}

// Rows are registered at start-up: "engine/<row>" (the best kernel this CPU runs),
// "kernel_<level>/<row>" for each lower dispatch level, "plugin/<row>" through the loaded
// module and "scalar/<row>", stereo at 48 kHz. Beside them, one channel and a block of
// denormal input.
const bool REGISTERED = [] {
  const auto kernels = marl::dsp::crush_kernels();
  for (const Row& row : ROWS) {
    benchmark::RegisterBenchmark((std::string("engine/") + row.name).c_str(), [&row](benchmark::State& s) {
      engine(s, row, 2, marl::dsp::best_crush_kernel());
    });
    for (const marl::dsp::NamedKernel& k : kernels.first(kernels.size() - 1)) {
      benchmark::RegisterBenchmark((std::string("kernel_") + k.name + "/" + row.name).c_str(),
                                   [&k, &row](benchmark::State& s) { engine(s, row, 2, k.kernel); });
    }
    benchmark::RegisterBenchmark((std::string("plugin/") + row.name).c_str(),
                                 [&row](benchmark::State& s) { plugin(s, row); });
    benchmark::RegisterBenchmark((std::string("scalar/") + row.name).c_str(),
                                 [&row](benchmark::State& s) { scalar(s, row); });
  }
  static const Row ONE_CHANNEL{"default", {}};
  static const Row DENORMAL{"denormal_input_auto_gain", {set(Param::AutoGain, 1.0f)}};
  benchmark::RegisterBenchmark("engine_one_channel/default", [](benchmark::State& s) {
    engine(s, ONE_CHANNEL, 1, marl::dsp::best_crush_kernel());
  });
  benchmark::RegisterBenchmark("engine/denormal_input_auto_gain", [](benchmark::State& s) {
    engine(s, DENORMAL, 2, marl::dsp::best_crush_kernel(), std::numeric_limits<float>::min());
  });
  return true;
}();

}  // namespace
