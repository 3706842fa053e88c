#pragma once
// A scope that showed the newest samples as they came would make a steady tone crawl
// across the screen. The trigger picks where the shown window starts: at a rising zero
// crossing, so the same waveform lands in the same place on every capture.

#include <cstddef>
#include <span>

namespace orvane::core {

/// The start of the `window` samples of `samples` to show: the newest rising zero crossing
/// preceded by a dip below −`threshold` (the dip keeps noise around zero from re-triggering)
/// that leaves a whole window after it; the last possible start when there is none, and 0
/// when the samples are no longer than the window.
size_t trigger(std::span<const float> samples, size_t window, float threshold);

}  // namespace orvane::core
