// A long audio-thread job with the main thread at the plug-in's service: the one hand-over
// a render makes, with CLAP's threading rules kept.

#include "host/instance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "clap/abi/abi.h"
#include "host/audio_block.h"
#include "host/host.h"
#include "host/plugin_file.h"

namespace instance_test {

namespace abi = orvane::clap::abi;
using namespace orvane::host;

bool logged(const Host& host, const std::string& text) {
  for (const auto& line : host.log_lines()) {
    if (line.text == text) return true;
  }
  return false;
}

TEST(RunServing, TheMainThreadAnswersThePluginWhileTheJobRuns) {
  auto file = PluginFile::open(OSTREL_CLAP_PATH);
  ASSERT_TRUE(file) << file.error();
  Host host;
  auto instance = PluginInstance::create(*file, host);
  ASSERT_TRUE(instance) << instance.error();
  ASSERT_TRUE(instance->activate(48000.0, 1, 64));

  // A block the plug-in refuses (64-bit samples only): it keeps the message for its
  // on_main_thread and asks the host for that call from the audio thread.
  std::vector<double> samples(64, 0.25);
  double* channels[2] = {samples.data(), samples.data()};
  abi::clap_audio_buffer port{.data32 = nullptr, .data64 = channels, .channel_count = 2, .latency = 0, .constant_mask = 0};
  AudioBlock block(0, 0, 1);
  abi::clap_process process = block.process(64);
  process.audio_inputs = process.audio_outputs = &port;
  process.audio_inputs_count = process.audio_outputs_count = 1;

  std::atomic<bool> answered{false};
  std::atomic<bool> job_on_main{true};
  bool waited_for_the_answer = false;
  instance->run_serving(
      [&] {
        job_on_main = host.is_main_thread();
        EXPECT_EQ(instance->plugin()->process(instance->plugin(), &process), abi::CLAP_PROCESS_ERROR);
        // The job ends only once the main thread has answered (or after a generous wait,
        // so a broken host fails the test instead of hanging it).
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!answered.load() && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
        waited_for_the_answer = answered.load();
      },
      [&] {
        if (host.is_main_thread() && logged(host, "expected f32 audio")) answered = true;
      });
  EXPECT_FALSE(job_on_main);
  EXPECT_TRUE(waited_for_the_answer) << "on_main_thread was not called while the job ran";
  EXPECT_EQ(host.callback_requests.load(), 1);
  instance->deactivate();
}

}  // namespace instance_test
