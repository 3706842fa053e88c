/*
 * Reads a mono or stereo sound file whole into two channel buffers, then loops it through a
 * plug-in at the pace of the monotonic clock. Each pass of run fills one block, has the plug-in
 * process it, pushes the parameter events into the ring and sleeps until the next block is due.
 * Other threads meet the loop through atomics and the ring: stop ends it, failed and dropped
 * report on it.
 */
#include "host/live_audio.h"

#include <fmt/format.h>
#include <sndfile.h>
#include <time.h>

#include <algorithm>

#include "host/sound_file.h"

namespace orvane::host {

namespace abi = clap::abi;

namespace {

constexpr sf_count_t MAX_FRAMES = sf_count_t{LiveAudio::RATE} * 600;
// Multiplied before dividing to keep the precision: 1,000,000,000 * 256 / 48,000 gives 5,333,333
// ns a block.
constexpr int64_t BLOCK_NS = int64_t{1'000'000'000} * LiveAudio::BLOCK / LiveAudio::RATE;
// After a stall longer than this the stream restarts its clock instead of racing to catch
// up, as an audio device that under-ran would.
constexpr int64_t MAX_LAG_NS = 8 * BLOCK_NS;

int64_t now_ns() noexcept {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

// The time is absolute, so a sleep cut short by a signal is simply started again without
// lengthening the wait; a time already past returns at once.
void sleep_until(int64_t ns) noexcept {
  const timespec t{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
  }
}

}  // namespace

std::expected<LoopSound, std::string> load_loop_sound(const std::string& path) {
  SF_INFO info{};
  SoundFile file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) return std::unexpected(fmt::format("cannot read {}: {}", path, sf_strerror(nullptr)));
  if (info.channels < 1 || info.channels > 2) {
    return std::unexpected(fmt::format("{} has {} channels; gui plays mono and stereo files", path, info.channels));
  }
  if (info.samplerate != static_cast<int>(LiveAudio::RATE)) {
    return std::unexpected(fmt::format("{} is at {} Hz; gui plays files at {} Hz", path, info.samplerate, LiveAudio::RATE));
  }
  // Checked before the buffers are sized from the frame count; the limit is 48,000 * 600 =
  // 28,800,000 frames.
  if (info.frames > MAX_FRAMES) return std::unexpected(fmt::format("{} is longer than gui plays (ten minutes)", path));
  const auto frames = static_cast<size_t>(info.frames);
  const auto channels = static_cast<size_t>(info.channels);
  std::vector<float> interleaved(frames * channels);
  if (sf_readf_float(file.get(), interleaved.data(), info.frames) != info.frames) {
    return std::unexpected(fmt::format("cannot read {}: {}", path, sf_strerror(file.get())));
  }
  LoopSound sound;
  sound.left.resize(frames);
  sound.right.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    sound.left[i] = interleaved[i * channels];
    // The last channel of the frame: sample 1 for stereo, sample 0 again for mono, so a mono file
    // plays on both sides.
    sound.right[i] = interleaved[i * channels + channels - 1];
  }
  return sound;
}

LiveAudio::LiveAudio(LoopSound sound, const abi::clap_plugin* plugin, Host& host,
                     bridge::RingProducer<ParamEvent> events)
    : sound_(std::move(sound)), plugin_(plugin), host_(host), events_(std::move(events)) {}

void LiveAudio::fill_input() noexcept {
  float* left = block_.in(0);
  float* right = block_.in(1);
  const size_t length = sound_.left.size();
  if (length == 0) {
    std::fill_n(left, BLOCK, 0.0f);
    std::fill_n(right, BLOCK, 0.0f);
    return;
  }
  for (uint32_t i = 0; i < BLOCK; ++i) {
    left[i] = sound_.left[position_];
    right[i] = sound_.right[position_];
    if (++position_ == length) position_ = 0;
  }
}

void LiveAudio::run() noexcept {
  int64_t deadline = now_ns();
  while (!stop_.load(std::memory_order_relaxed)) {
    // Step 1: the next block of the sound, through the plug-in (silence once it failed).
    fill_input();
    const abi::clap_process& process = block_.process(BLOCK);
    // A failed plug-in is not called again, but the loop keeps its pace until stop.
    if (!failed() && plugin_->process(plugin_, &process) == abi::CLAP_PROCESS_ERROR) {
      failed_.store(true, std::memory_order_relaxed);
    }

    // Step 2: what it said about its parameters, to the main thread.
    bool handed = false;
    each_param_event(block_.out_events, [&](const ParamEvent& event) {
      if (events_.push(event)) {
        handed = true;
      } else {
        dropped_.fetch_add(1, std::memory_order_relaxed);
      }
    });
    // One wake covers all the events of a block.
    if (handed) host_.wake_main();

    // Step 3: wait for the time the next block is due, as the device would.
    deadline += BLOCK_NS;
    const int64_t now = now_ns();
    // Deadlines advance by whole blocks, so a late pass does not shift later ones. A lag of up to
    // about 43 ms is made up by passes that do not sleep; beyond that the clock restarts from now.
    if (now - deadline > MAX_LAG_NS) deadline = now;
    sleep_until(deadline);
  }
}

}  // namespace orvane::host
