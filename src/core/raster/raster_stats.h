#pragma once
// Decoding a PNG and resampling it are the expensive steps of producing an image; the
// caches exist so each happens once per raster and scale. These per-thread counts make
// that observable, so tests can prove it without timing anything.

#include <cstdint>

namespace orvane::core {

/// How much image work the calling thread has done since it started.
struct RasterStats {
  /// PNG files decoded, successfully or not.
  uint64_t decodes = 0;
  /// Images resampled to a size other than their decoded one.
  uint64_t resamples = 0;
};

/// The calling thread's counts; readers take differences, nothing resets them.
extern thread_local constinit RasterStats RASTER_STATS;

}  // namespace orvane::core
