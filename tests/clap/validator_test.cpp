// What a CLAP validator throws at a plug-in: odd sample rates, every block size, dense
// random automation, resets and re-activations. The output must stay finite and free of
// subnormals throughout.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "host/audio_block.h"
#include "ostrel/params.h"
#include "plugin_fixture.h"

namespace ostrel_test {
namespace validator_test {

using orvane::host::AudioBlock;

struct ValidatorRun {
  double rate;
  uint32_t automation_every;  // samples between random parameter values
  bool random_blocks;         // a new block size on every call, else one fixed size
  uint32_t block;
};

TEST_F(PluginTest, SurvivesValidatorStyleRuns) {
  const ValidatorRun runs[] = {
      {1000.0, 10, true, 0},       {22050.5, 100, true, 0},   {44100.0, 1000, false, 1},
      {48000.0, 10, false, 16384}, {96000.0, 100, true, 0},   {176400.25, 1000, false, 333},
      {768000.0, 10, true, 0},
  };
  std::mt19937 rng(42);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  AudioBlock block(2, 2, 16384);
  for (const ValidatorRun& run : runs) {
    SCOPED_TRACE(::testing::Message() << run.rate << " Hz, automation every " << run.automation_every);
    ASSERT_TRUE(instance->activate(run.rate, 1, 16384));
    const auto total = static_cast<uint32_t>(std::min(run.rate * 0.25, 120000.0));
    uint32_t done = 0;
    uint32_t next_automation = 0;
    int resets = 0;
    while (done < total) {
      const uint32_t frames =
          run.random_blocks ? 1 + static_cast<uint32_t>(unit(rng) * 4095) : std::min(run.block, total - done);
      for (uint32_t i = 0; i < frames; ++i) {
        // Noise with bursts of very quiet signal, where subnormals would appear.
        const float scale = ((done + i) / 2000) % 3 == 0 ? 1e-30f : 1.0f;
        block.in(0)[i] = scale * static_cast<float>(unit(rng) * 2.0 - 1.0);
        block.in(1)[i] = scale * static_cast<float>(unit(rng) * 2.0 - 1.0);
      }
      block.in_events.clear();
      for (; next_automation < done + frames; next_automation += run.automation_every) {
        const auto& param_spec = ostrel::PARAMS[static_cast<size_t>(unit(rng) * 10) % 10];
        block.in_events.push_value(next_automation - done, param_spec.id, param_spec.min + (param_spec.max - param_spec.min) * unit(rng));
      }
      ASSERT_NE(instance->process(block.process(frames)), abi::CLAP_PROCESS_ERROR);
      for (uint32_t c = 0; c < 2; ++c) {
        for (uint32_t i = 0; i < frames; ++i) {
          const float y = block.out(c)[i];
          ASSERT_TRUE(std::isfinite(y)) << "frame " << done + i;
          ASSERT_NE(std::fpclassify(y), FP_SUBNORMAL) << "frame " << done + i;
        }
      }
      done += frames;
      if (done > total / 2 && resets++ == 0) instance->reset();
    }
    instance->deactivate();
  }
}

}  // namespace validator_test
}  // namespace ostrel_test
