#pragma once
// Event lists for process and flush: an input list the host fills before the call and an
// output queue the plug-in pushes into. Storage is reserved up front, so the plug-in's
// pushes during a process call never allocate on the audio thread; the host's own values
// grow the list instead of being lost, which is why it queues them before the call.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "clap/abi/events.h"

namespace orvane::host {

/// A list of CLAP events, usable as either direction's C table.
class EventList {
 public:
  /// A list with room for `capacity_bytes` of events.
  explicit EventList(size_t capacity_bytes = 64 * 1024);
  EventList(const EventList&) = delete;
  EventList& operator=(const EventList&) = delete;

  /// Appends a copy of `event` (header.size bytes); false when it does not fit.
  bool push(const clap::abi::clap_event_header& event) noexcept;
  /// Appends a parameter-value event for `id` at `time`, growing the storage when full
  /// (so never while the list is handed to a call on the audio thread).
  void push_value(uint32_t time, uint32_t id, double value, uint16_t space = clap::abi::CLAP_CORE_EVENT_SPACE_ID);
  /// Appends a modulation event: `amount` in the parameter's plain units on top of its value.
  void push_mod(uint32_t time, uint32_t id, double amount);
  /// Removes every event, keeping the storage.
  void clear() noexcept;

  /// Number of events.
  uint32_t size() const noexcept { return static_cast<uint32_t>(offsets_.size()); }
  /// Event `i`, or null past the end.
  const clap::abi::clap_event_header* get(uint32_t i) const noexcept;

  const clap::abi::clap_input_events* input() const { return &input_; }
  const clap::abi::clap_output_events* output() const { return &output_; }

 private:
  void grow(size_t bytes);

  std::vector<std::max_align_t> bytes_;
  size_t used_ = 0;
  std::vector<size_t> offsets_;
  clap::abi::clap_input_events input_;
  clap::abi::clap_output_events output_;
};

}  // namespace orvane::host
