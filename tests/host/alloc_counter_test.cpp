// The allocation counter must see allocations on the audio thread, including those made
// inside the dlopen'ed plug-in; otherwise "no allocation" tests would pass vacuously.

#include "host/alloc_counter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "host/audio_thread.h"
#include "host/host.h"
#include "host/instance.h"
#include "host/plugin_file.h"

namespace {

using namespace orvane::host;

// Keeps the compiler from pairing away a malloc with its free.
void* volatile g_sink = nullptr;

TEST(AllocCounter, CountsOnlyAudioThreads) {
  AudioThread audio;
  const uint64_t before = audio_allocations();
  auto on_main = std::make_unique<int>(1);
  EXPECT_EQ(audio_allocations(), before);
  audio.run([] {
    auto p = std::make_unique<std::string>(100, 'x');
    g_sink = std::malloc(32);
    std::free(g_sink);
  });
  EXPECT_GE(audio_allocations() - before, 3u);
}

TEST(AllocCounter, SeesAllocationsInsideThePlugin) {
  auto file = PluginFile::open(OSTREL_CLAP_PATH);
  ASSERT_TRUE(file) << file.error();
  Host host;
  auto instance = PluginInstance::create(*file, host);
  ASSERT_TRUE(instance);
  const auto* plugin = instance->plugin();
  const uint64_t before = audio_allocations();
  // Activation builds the engine: a main-thread call, made here on the audio thread only
  // to prove the plug-in's allocations reach the counter.
  instance->on_audio([&] { ASSERT_TRUE(plugin->activate(plugin, 48000, 1, 512)); });
  EXPECT_GT(audio_allocations(), before);
  plugin->deactivate(plugin);
}

}  // namespace
