#pragma once
// The audio of `orvane-host gui`: a sound looped through the plug-in in real time, in
// blocks of 256 frames at 48 kHz stereo, as a DAW's audio callback would drive it. The
// sound is read into memory before the stream starts, every buffer is made up front, and
// the parameter events the plug-in sends leave through a ring, so the loop allocates
// nothing, takes no lock and prints nothing; it wakes the main thread only when it has
// handed something over.

#include <atomic>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "bridge/ring.h"
#include "clap/abi/plugin.h"
#include "host/audio_block.h"
#include "host/host.h"
#include "host/param_event.h"

namespace orvane::host {

/// A stereo sound held in memory, one buffer per channel; empty means silence.
struct LoopSound {
  std::vector<float> left;
  std::vector<float> right;
};

/// The sound in `path` (mono or stereo at LiveAudio::RATE, at most ten minutes); the error
/// is one line for the user.
std::expected<LoopSound, std::string> load_loop_sound(const std::string& path);

/// The stream through one activated plug-in.
class LiveAudio {
 public:
  static constexpr uint32_t RATE = 48000;
  static constexpr uint32_t BLOCK = 256;

  LiveAudio(LoopSound sound, const clap::abi::clap_plugin* plugin, Host& host,
            bridge::RingProducer<ParamEvent> events);
  LiveAudio(const LiveAudio&) = delete;
  LiveAudio& operator=(const LiveAudio&) = delete;

  /// Streams until stop() is called; runs on the audio thread, between start_processing
  /// and stop_processing.
  void run() noexcept;
  /// Makes run() return after the block in hand; any thread.
  void stop() noexcept { stop_.store(true, std::memory_order_relaxed); }
  /// Parameter events lost because the main thread fell behind.
  uint64_t dropped() const noexcept { return dropped_.load(std::memory_order_relaxed); }
  /// True once the plug-in failed a process call (the stream then plays silence).
  bool failed() const noexcept { return failed_.load(std::memory_order_relaxed); }

 private:
  void fill_input() noexcept;

  LoopSound sound_;
  size_t position_ = 0;
  const clap::abi::clap_plugin* plugin_;
  Host& host_;
  bridge::RingProducer<ParamEvent> events_;
  AudioBlock block_{2, 2, BLOCK};
  std::atomic<bool> stop_{false};
  std::atomic<bool> failed_{false};
  std::atomic<uint64_t> dropped_{0};
};

}  // namespace orvane::host
