// The gui command's audio: the real module streamed on the audio thread without touching
// the allocator or a main-thread-only call, and the sound files it will and will not play.

#include "host/live_audio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "host/alloc_counter.h"
#include "host/demo_signal.h"
#include "host/instance.h"
#include "host/plugin_file.h"

namespace live_audio_test {

namespace fs = std::filesystem;
using namespace orvane::host;
using ::testing::HasSubstr;

class LiveAudioTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  // A silent file of `frames` frames at `rate` with `channels` channels.
  fs::path silent(const char* name, int rate, int channels, sf_count_t frames) const {
    const fs::path path = dir / name;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    const std::vector<float> zeros(static_cast<size_t>(frames * channels), 0.0f);
    sf_writef_float(f, zeros.data(), frames);
    sf_close(f);
    return path;
  }

  fs::path dir = fs::temp_directory_path() / ("orvane-live-" + std::to_string(getpid()));
};

TEST_F(LiveAudioTest, StreamsTheRealModuleWithoutAllocatingOrMisplacedCalls) {
  ASSERT_TRUE(write_demo_signal(dir / "demo.wav"));
  auto sound = load_loop_sound(dir / "demo.wav");
  ASSERT_TRUE(sound) << sound.error();
  auto file = PluginFile::open(OSTREL_CLAP_PATH);
  ASSERT_TRUE(file) << file.error();
  Host host;
  auto instance = PluginInstance::create(*file, host);
  ASSERT_TRUE(instance) << instance.error();
  ASSERT_TRUE(instance->activate(LiveAudio::RATE, LiveAudio::BLOCK, LiveAudio::BLOCK));
  auto [to_main, from_audio] = orvane::bridge::make_ring<ParamEvent>(64);
  LiveAudio audio(std::move(*sound), instance->plugin(), host, std::move(to_main));

  const uint64_t before = audio_allocations();
  const std::function<void()> stream = [&] { audio.run(); };
  const auto started = std::chrono::steady_clock::now();
  instance->begin_audio_job(stream);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  audio.stop();
  instance->end_audio_job();
  const auto took = std::chrono::steady_clock::now() - started;
  instance->deactivate();

  EXPECT_EQ(audio_allocations(), before);
  EXPECT_FALSE(audio.failed());
  // The stream keeps time: it stops within a block of being told, not after a backlog.
  EXPECT_LT(took, std::chrono::milliseconds(400));
  // The module logs every call it receives on the wrong thread.
  EXPECT_TRUE(host.log_lines().empty()) << host.log_lines().front().text;
}

TEST_F(LiveAudioTest, PlaysMonoAndStereoAt48kHzOnly) {
  EXPECT_TRUE(load_loop_sound(silent("mono.wav", 48000, 1, 100)));
  const auto stereo = load_loop_sound(silent("stereo.wav", 48000, 2, 100));
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->left.size(), 100u);
  const struct {
    fs::path path;
    const char* says;
  } rows[] = {
      {silent("cd.wav", 44100, 2, 100), "is at 44100 Hz; gui plays files at 48000 Hz"},
      {silent("three.wav", 48000, 3, 100), "has 3 channels"},
      {dir / "absent.wav", "cannot read"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.says);
    const auto loaded = load_loop_sound(row.path);
    ASSERT_FALSE(loaded);
    EXPECT_THAT(loaded.error(), HasSubstr(row.says));
  }
}

}  // namespace live_audio_test
