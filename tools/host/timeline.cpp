#include "host/timeline.h"

#include <cstddef>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane::host {

namespace abi = clap::abi;

int64_t frame_at(double seconds, double rate) noexcept {
  // At 44100 frames a second, 0.5 s is frame 22050. The comparison below is negated so that a NaN
  // also takes the INT64_MAX branch.
  const double frame = std::round(seconds * rate);
  // 2^63 is the first double past INT64_MAX; converting from there on is undefined.
  if (!(frame < 0x1p63)) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(frame);
}

// list_ holds a pointer to this object, so a Timeline must stay where it was built.
Timeline::Timeline()
    : list_{this,
            [](const abi::clap_input_events* l) noexcept {
              const auto& t = *static_cast<const Timeline*>(l->ctx);
              return static_cast<uint32_t>(t.end_ - t.first_);
            },
            [](const abi::clap_input_events* l, uint32_t i) noexcept -> const abi::clap_event_header* {
              const auto& t = *static_cast<const Timeline*>(l->ctx);
              if (i >= t.end_ - t.first_) return nullptr;
              return &t.events_[t.first_ + i].event.header;
            }} {}

// The time stays 0 until block() sets it; the -1 fields address the parameter as a whole and not
// one note, port, channel or key.
void Timeline::add(int64_t frame, uint32_t id, double value) {
  events_.push_back({frame,
                     {.header = {.size = sizeof(abi::clap_event_param_value), .time = 0,
                                 .space_id = abi::CLAP_CORE_EVENT_SPACE_ID, .type = abi::CLAP_EVENT_PARAM_VALUE,
                                 .flags = 0},
                      .param_id = id, .cookie = nullptr, .note_id = -1, .port_index = -1, .channel = -1, .key = -1,
                      .value = value}});
}

// A modulation event has a value event's layout with its amount where the value is, so one
// list holds both and hands both out unchanged.
static_assert(sizeof(abi::clap_event_param_mod) == sizeof(abi::clap_event_param_value));
static_assert(offsetof(abi::clap_event_param_mod, amount) == offsetof(abi::clap_event_param_value, value));

void Timeline::add_mod(int64_t frame, uint32_t id, double amount) {
  add(frame, id, amount);
  auto& header = events_.back().event.header;
  header.type = abi::CLAP_EVENT_PARAM_MOD;
  header.size = sizeof(abi::clap_event_param_mod);
}

void Timeline::sort() {
  std::stable_sort(events_.begin(), events_.end(), [](const Timed& a, const Timed& b) { return a.frame < b.frame; });
  first_ = end_ = 0;
}

// With blocks of 512, events at frames 100, 512 and 600 come out as time 100 in the first block
// and times 0 and 88 in the second.
const abi::clap_input_events* Timeline::block(int64_t position, uint32_t frames) noexcept {
  first_ = end_;
  while (end_ < events_.size() && events_[end_].frame < position + frames) {
    // Earlier blocks took every earlier frame, so the offset is within this block.
    events_[end_].event.header.time = static_cast<uint32_t>(events_[end_].frame - position);
    ++end_;
  }
  return &list_;
}

}  // namespace orvane::host
