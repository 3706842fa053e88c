/*
 * Defines each thread's own counters of image work, starting at zero.
 */
#include "core/raster/raster_stats.h"

namespace orvane::core {

constinit thread_local RasterStats RASTER_STATS{};

}  // namespace orvane::core
