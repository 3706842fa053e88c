// What `orvane-host render` costs on top of the work it cannot avoid. The baseline in the
// same run reads and writes the same 60-second stereo file with libsndfile and runs the
// bare engine over it block by block; the render runs the whole command through the built
// module. Both measure the process's CPU time (every thread), so the ratio of their CPU
// columns is what the host adds: loading, the CLAP shell and its thread hand-overs.

#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "host/render.h"
#include "ostrel/engine.h"
#include "ostrel/params.h"

namespace {

namespace fs = std::filesystem;

constexpr int RATE = 48000;
constexpr int SECONDS = 60;
constexpr int CHANNELS = 2;

struct SndfileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};
using SoundFile = std::unique_ptr<SNDFILE, SndfileCloser>;

// A folder holding the 60-second input, removed when the benchmarks end.
struct Workspace {
  fs::path dir = fs::temp_directory_path() / ("ostrel-render-bench-" + std::to_string(getpid()));
  fs::path input = dir / "in.wav";

  Workspace() {
    fs::create_directories(dir);
    SF_INFO info{.frames = 0, .samplerate = RATE, .channels = CHANNELS, .format = SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                 .sections = 0, .seekable = 0};
    SoundFile file(sf_open(input.c_str(), SFM_WRITE, &info));
    std::vector<float> frames(static_cast<size_t>(RATE) * CHANNELS);
    for (int second = 0; second < SECONDS; ++second) {
      for (int i = 0; i < RATE; ++i) {
        const double t = second + static_cast<double>(i) / RATE;
        const double envelope = std::exp(-4.0 * std::fmod(t, 0.5));
        frames[2 * static_cast<size_t>(i)] = static_cast<float>(0.5 * envelope * std::sin(2.0 * std::numbers::pi * 220.0 * t));
        frames[2 * static_cast<size_t>(i) + 1] = static_cast<float>(0.5 * envelope * std::sin(2.0 * std::numbers::pi * 330.0 * t));
      }
      sf_writef_float(file.get(), frames.data(), RATE);
    }
  }
  ~Workspace() { fs::remove_all(dir); }
};

const Workspace& workspace() {
  static const Workspace w;
  return w;
}

// Baseline: the same file read and written block by block, the bare engine in between.
void io_and_bare_engine(benchmark::State& state) {
  const auto block = static_cast<uint32_t>(state.range(0));
  const fs::path output = workspace().dir / "baseline.wav";
  ostrel::OstrelEngine engine(static_cast<float>(RATE));
  std::vector<float> interleaved(static_cast<size_t>(block) * CHANNELS);
  std::vector<float> left(block), right(block);
  for (auto _ : state) {
    for (uint32_t i = 0; i < ostrel::PARAMS.size(); ++i) engine.set_param(i, ostrel::PARAMS[i].default_value);
    engine.reset();
    SF_INFO in_info{};
    SoundFile in(sf_open(workspace().input.c_str(), SFM_READ, &in_info));
    SF_INFO out_info = in_info;
    SoundFile out(sf_open(output.c_str(), SFM_WRITE, &out_info));
    sf_command(out.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    for (;;) {
      const sf_count_t read = sf_readf_float(in.get(), interleaved.data(), block);
      if (read <= 0) break;
      const auto frames = static_cast<uint32_t>(read);
      for (uint32_t i = 0; i < frames; ++i) {
        left[i] = interleaved[2 * i];
        right[i] = interleaved[2 * i + 1];
      }
      float* channels[CHANNELS] = {left.data(), right.data()};
      engine.process(channels, CHANNELS, frames);
      for (uint32_t i = 0; i < frames; ++i) {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
      }
      sf_writef_float(out.get(), interleaved.data(), frames);
    }
  }
  state.SetItemsProcessed(state.iterations() * RATE * SECONDS);
}

// The whole render command through the built module, as a user runs it.
void render_command(benchmark::State& state) {
  orvane::host::RenderRequest request;
  request.plugin = OSTREL_CLAP_PATH;
  request.input = workspace().input;
  request.output = workspace().dir / "rendered.wav";
  request.block = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    if (auto done = orvane::host::render(request); !done) {
      state.SkipWithError(done.error().c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * RATE * SECONDS);
}

}  // namespace

BENCHMARK(io_and_bare_engine)->Arg(512)->Arg(64)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(render_command)->Arg(512)->Arg(64)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
