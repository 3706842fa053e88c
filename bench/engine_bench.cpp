// Engine throughput on stereo (or mono) 48 kHz blocks of 256 frames. Items are frames, so
// items_per_second / 48000 is how many times faster than realtime one core runs.

#include <benchmark/benchmark.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "marl/crush_reference.h"
#include "ostrel/engine.h"
#include "ostrel/params.h"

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

template <class Engine>
void run(benchmark::State& state, Engine& engine, uint32_t count, Blocks& blocks) {
  for (auto _ : state) {
    engine.process(blocks.refill(), count, FRAMES);
    benchmark::DoNotOptimize(blocks.left.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * FRAMES);
}

void engine(benchmark::State& state, std::initializer_list<Setting> settings, uint32_t count,
            marl::dsp::CrushKernel kernel = marl::dsp::best_crush_kernel(), float level = 0.5f) {
  ostrel::OstrelEngine e(RATE, kernel);
  for (const Setting& s : settings) e.set_param(s.index, s.value);
  e.reset();
  Blocks blocks(level);
  run(state, e, count, blocks);
}

void engine_stereo_default(benchmark::State& state) { engine(state, {}, 2); }
void engine_stereo_autogain_range(benchmark::State& state) {
  engine(state, {{ostrel::index(ostrel::Param::auto_gain), 1.0f}, {ostrel::index(ostrel::Param::detect), 1.0f}}, 2);
}
void engine_stereo_fractional_smooth(benchmark::State& state) {
  engine(state, {{ostrel::index(ostrel::Param::bit_depth), 4.5f}, {ostrel::index(ostrel::Param::smoothing), 50.0f}}, 2);
}
void engine_mono_default(benchmark::State& state) { engine(state, {}, 1); }

// Not required figures, but they show the paths the defaults do not take: the baseline
// SSE2 kernel, curves other than 1 (which need the power function; below 1 on the
// asymmetric grid, lanes near zero go the scalar way) and a block of denormal input.
void engine_stereo_default_sse2(benchmark::State& state) {
  engine(state, {}, 2, marl::dsp::crush_lanes_sse2);
}
void engine_stereo_gamma_2(benchmark::State& state) { engine(state, {{ostrel::index(ostrel::Param::gamma), 0.30103f}}, 2); }
void engine_stereo_gamma_0_3(benchmark::State& state) { engine(state, {{ostrel::index(ostrel::Param::gamma), -0.5f}}, 2); }
void engine_stereo_denormal_input(benchmark::State& state) {
  engine(state, {{ostrel::index(ostrel::Param::auto_gain), 1.0f}}, 2, marl::dsp::best_crush_kernel(),
         std::numeric_limits<float>::min());
}

void scalar_reference_stereo_default(benchmark::State& state) {
  marl::dsp::reference::ScalarEngine e(RATE);
  Blocks blocks;
  run(state, e, 2, blocks);
}

}  // namespace

BENCHMARK(engine_stereo_default);
BENCHMARK(engine_stereo_autogain_range);
BENCHMARK(engine_stereo_fractional_smooth);
BENCHMARK(engine_mono_default);
BENCHMARK(scalar_reference_stereo_default);
BENCHMARK(engine_stereo_default_sse2);
BENCHMARK(engine_stereo_gamma_2);
BENCHMARK(engine_stereo_gamma_0_3);
BENCHMARK(engine_stereo_denormal_input);
