#include "host/render_loop.h"

namespace orvane::host {

namespace abi = clap::abi;

namespace {

// Interleaved frames to one buffer per channel and back. The channel count is a constant
// for the shapes a render meets (mono, stereo), so the copies vectorise; at large blocks
// they are as much work as the plug-in's own.
template <uint32_t CHANNELS>
void split(const float* __restrict frames, AudioBlock& block, uint32_t count) {
  for (uint32_t c = 0; c < CHANNELS; ++c) {
    float* __restrict to = block.in(c);
    for (uint32_t i = 0; i < count; ++i) to[i] = frames[i * CHANNELS + c];
  }
}
template <uint32_t CHANNELS>
void join(AudioBlock& block, float* __restrict frames, uint32_t count) {
  for (uint32_t c = 0; c < CHANNELS; ++c) {
    const float* __restrict from = block.out(c);
    for (uint32_t i = 0; i < count; ++i) frames[i * CHANNELS + c] = from[i];
  }
}

}  // namespace

RenderLoop::RenderLoop(SNDFILE* in, SNDFILE* out, uint32_t channels, uint32_t block,
                       const abi::clap_plugin* plugin, Timeline& timeline)
    : in_(in),
      out_(out),
      channels_(channels),
      block_frames_(block),
      plugin_(plugin),
      timeline_(timeline),
      block_(channels, channels, block),
      interleaved_(static_cast<size_t>(block) * channels) {}

RenderLoop::End RenderLoop::run(Host* host, int64_t wake_every) noexcept {
  int64_t position = 0;
  int64_t next_wake = wake_every;
  for (;;) {
    // Step 1: the next block of the input, one buffer per channel.
    const sf_count_t read = sf_readf_float(in_, interleaved_.data(), block_frames_);
    if (read <= 0) return End::Finished;
    const auto frames = static_cast<uint32_t>(read);
    channels_ == 1 ? split<1>(interleaved_.data(), block_, frames) : split<2>(interleaved_.data(), block_, frames);

    // Step 2: the plug-in, with the automation that falls in this block.
    abi::clap_process process = block_.process(frames);
    process.in_events = timeline_.block(position, frames);
    if (plugin_->process(plugin_, &process) == abi::CLAP_PROCESS_ERROR) return End::ProcessFailed;

    // Step 3: the output, interleaved again.
    channels_ == 1 ? join<1>(block_, interleaved_.data(), frames) : join<2>(block_, interleaved_.data(), frames);
    if (sf_writef_float(out_, interleaved_.data(), frames) != frames) return End::WriteFailed;

    position += frames;
    done_.store(position, std::memory_order_relaxed);
    if (host != nullptr && wake_every > 0 && position >= next_wake) {
      next_wake = position + wake_every;
      host->wake_main();
    }
  }
}

}  // namespace orvane::host
