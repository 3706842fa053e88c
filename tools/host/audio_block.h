#pragma once
// Buffers for one process call: planar f32 input and output channels with the CLAP port
// records pointing at them, all allocated before the audio thread sees them.

#include <cstdint>
#include <vector>

#include "clap/abi/audio_buffer.h"
#include "clap/abi/process.h"
#include "host/events.h"

namespace orvane::host {

/// One stereo-in, stereo-out (or other shape) block of audio and its events.
class AudioBlock {
 public:
  /// `in_channels` inputs and `out_channels` outputs of `capacity` frames each.
  AudioBlock(uint32_t in_channels, uint32_t out_channels, uint32_t capacity);
  AudioBlock(const AudioBlock&) = delete;
  AudioBlock& operator=(const AudioBlock&) = delete;

  /// Input channel `c`, `capacity` samples.
  float* in(uint32_t c) { return inputs_[c].data(); }
  /// Output channel `c`, `capacity` samples.
  float* out(uint32_t c) { return outputs_[c].data(); }
  /// Makes the output port point at the input buffers (in-place processing).
  void make_in_place();

  /// Events for the next call.
  EventList in_events{16 * 1024};
  /// Events the plug-in wrote during the last call.
  EventList out_events{64 * 1024};

  /// The process record for `frames` frames (at most the capacity); events are kept.
  const clap::abi::clap_process& process(uint32_t frames);

 private:
  std::vector<std::vector<float>> inputs_;
  std::vector<std::vector<float>> outputs_;
  std::vector<float*> in_ptrs_;
  std::vector<float*> out_ptrs_;
  clap::abi::clap_audio_buffer in_port_{};
  clap::abi::clap_audio_buffer out_port_{};
  clap::abi::clap_process process_{};
  int64_t steady_time_ = 0;
};

}  // namespace orvane::host
