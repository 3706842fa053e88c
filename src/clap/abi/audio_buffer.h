#pragma once
// One audio port's channels for one process call.

#include <cstddef>
#include <cstdint>

#include "clap/abi/c_struct.h"

namespace orvane::clap::abi {

/// Channel pointers of one port; exactly one of data32 and data64 is set.
struct clap_audio_buffer {
  float** data32;
  double** data64;
  uint32_t channel_count;
  uint32_t latency;  ///< samples to or from the audio interface
  /// Bit N set: channel N holds one value throughout. Only a hint; the samples are still there.
  uint64_t constant_mask;
};
static_assert(CStruct<clap_audio_buffer>);
static_assert(sizeof(clap_audio_buffer) == 32);
static_assert(offsetof(clap_audio_buffer, data32) == 0);
static_assert(offsetof(clap_audio_buffer, data64) == 8);
static_assert(offsetof(clap_audio_buffer, channel_count) == 16);
static_assert(offsetof(clap_audio_buffer, latency) == 20);
static_assert(offsetof(clap_audio_buffer, constant_mask) == 24);

}  // namespace orvane::clap::abi
