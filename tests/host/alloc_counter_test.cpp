// The allocation counter must see allocations on the audio thread, including those made
// inside the dlopen'ed plug-in; otherwise "no allocation" tests would pass vacuously.

#include "host/alloc_counter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "host/audio_thread.h"
#include "host/host.h"
#include "host/plugin_file.h"

namespace alloc_counter_test {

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
  AudioThread audio;
  const uint64_t before = audio_allocations();
  // The factory may be called from any thread, and creating an instance allocates inside
  // the plug-in: done on the audio thread only to prove those allocations reach the counter.
  audio.run([&] {
    const auto& factory = file->factory();
    const auto* plugin = factory.create_plugin(&factory, host.clap(), "labs.quenby.ostrel");
    ASSERT_NE(plugin, nullptr);
    plugin->destroy(plugin);
  });
  EXPECT_GT(audio_allocations(), before);
}

}  // namespace alloc_counter_test
