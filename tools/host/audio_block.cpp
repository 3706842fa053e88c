/*
 * Allocates the channel buffers and points the port records at them once; each process() call then
 * refills the same record, so a returned reference describes only the latest block.
 */
#include "host/audio_block.h"

#include <algorithm>

namespace orvane::host {

AudioBlock::AudioBlock(uint32_t in_channels, uint32_t out_channels, uint32_t capacity)
    : inputs_(in_channels, std::vector<float>(capacity, 0.0f)), outputs_(out_channels, std::vector<float>(capacity, 0.0f)) {
  for (auto& c : inputs_) in_ptrs_.push_back(c.data());
  for (auto& c : outputs_) out_ptrs_.push_back(c.data());
  in_port_.data32 = in_ptrs_.data();
  in_port_.channel_count = in_channels;
  out_port_.data32 = out_ptrs_.data();
  out_port_.channel_count = out_channels;
}

// Only the pointers in the port record change: out() still returns the separate output buffer, so
// shared channels are read through in() afterwards.
void AudioBlock::make_in_place() {
  for (size_t c = 0; c < out_ptrs_.size() && c < in_ptrs_.size(); ++c) out_ptrs_[c] = in_ptrs_[c];
}

const clap::abi::clap_process& AudioBlock::process(uint32_t frames) {
  out_events.clear();
  // Counts the frames of earlier blocks: calls of 512 and then 256 frames see 0 and 512.
  process_.steady_time = steady_time_;
  steady_time_ += frames;
  process_.frames_count = frames;
  process_.transport = nullptr;
  process_.audio_inputs = in_ptrs_.empty() ? nullptr : &in_port_;
  process_.audio_inputs_count = in_ptrs_.empty() ? 0 : 1;
  process_.audio_outputs = out_ptrs_.empty() ? nullptr : &out_port_;
  process_.audio_outputs_count = out_ptrs_.empty() ? 0 : 1;
  process_.in_events = in_events.input();
  process_.out_events = out_events.output();
  return process_;
}

}  // namespace orvane::host
