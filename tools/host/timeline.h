#pragma once
// Automation as a render sends it: every parameter change of the whole file built once, in
// the order of its frame, and handed to each process call as a view of the block's share.
// Nothing is copied or allocated per block, and no block can hold too many events.

#include <cstdint>
#include <vector>

#include "clap/abi/events.h"

namespace orvane::host {

/// The frame `seconds` into a file at `rate` frames a second (nearest, halves away from
/// zero); a time too far to be counted in frames gives INT64_MAX, which no file reaches.
int64_t frame_at(double seconds, double rate) noexcept;

/// Parameter-value and modulation events on a file's frame axis.
class Timeline {
 public:
  Timeline();
  Timeline(const Timeline&) = delete;
  Timeline& operator=(const Timeline&) = delete;

  /// Adds a change of parameter `id` to `value` at `frame`; later additions at the same
  /// frame come later.
  void add(int64_t frame, uint32_t id, double value);
  /// Adds a modulation of parameter `id` by `amount` at `frame`, ordered as `add` orders.
  void add_mod(int64_t frame, uint32_t id, double amount);
  /// Orders the events by frame; call once, after the last add.
  void sort();

  /// The events of the block of `frames` frames starting at `position`, timed from the
  /// block's start; valid until the next call. Blocks must follow one another.
  const clap::abi::clap_input_events* block(int64_t position, uint32_t frames) noexcept;

 private:
  struct Timed {
    int64_t frame;
    clap::abi::clap_event_param_value event;
  };

  std::vector<Timed> events_;
  size_t first_ = 0;
  size_t end_ = 0;
  clap::abi::clap_input_events list_;
};

}  // namespace orvane::host
