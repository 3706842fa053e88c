#pragma once
// The audio thread's part of a render: read a block of the input, process it, write it,
// until the input ends, all on one thread in one hand-over. Every buffer is made before
// the loop starts, so the loop itself allocates nothing and takes no lock; it reports
// progress through an atomic count and, now and then, a wake of the main thread.

#include <sndfile.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "clap/abi/plugin.h"
#include "host/audio_block.h"
#include "host/host.h"
#include "host/timeline.h"

namespace orvane::host {

/// A render of one input file into one output file through an activated plug-in.
class RenderLoop {
 public:
  /// How the loop ended.
  enum class End : uint8_t { Finished, ProcessFailed, WriteFailed };

  /// A loop over `in` into `out` (both `channels` wide: 1 or 2) in blocks of at most `block` frames.
  RenderLoop(SNDFILE* in, SNDFILE* out, uint32_t channels, uint32_t block, const clap::abi::clap_plugin* plugin,
             Timeline& timeline);
  RenderLoop(const RenderLoop&) = delete;
  RenderLoop& operator=(const RenderLoop&) = delete;

  /// Renders the whole input on the calling thread, which must be the audio thread. When
  /// `host` is given, wakes its main thread each time another `wake_every` frames are done.
  End run(Host* host = nullptr, int64_t wake_every = 0) noexcept;
  /// Frames rendered so far; any thread may read it.
  int64_t frames_done() const noexcept { return done_.load(std::memory_order_relaxed); }

 private:
  SNDFILE* in_;
  SNDFILE* out_;
  uint32_t channels_;
  uint32_t block_frames_;
  const clap::abi::clap_plugin* plugin_;
  Timeline& timeline_;
  AudioBlock block_;
  std::vector<float> interleaved_;
  std::atomic<int64_t> done_{0};
};

}  // namespace orvane::host
