#include "host/events.h"

#include <cstring>

namespace orvane::host {

namespace abi = clap::abi;

namespace {
constexpr size_t MAX_EVENTS = 4096;
}

EventList::EventList(size_t capacity_bytes)
    : bytes_((capacity_bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)),
      input_{this, [](const abi::clap_input_events* l) noexcept { return static_cast<const EventList*>(l->ctx)->size(); },
             [](const abi::clap_input_events* l, uint32_t i) noexcept {
               return static_cast<const EventList*>(l->ctx)->get(i);
             }},
      output_{this, [](const abi::clap_output_events* l, const abi::clap_event_header* e) noexcept {
                return e != nullptr && static_cast<EventList*>(l->ctx)->push(*e);
              }} {
  offsets_.reserve(MAX_EVENTS);
}

bool EventList::push(const abi::clap_event_header& event) noexcept {
  const size_t size = event.size;
  // Rounds up so that the next event starts aligned: with an alignment of 16, a 40-byte event
  // takes 48.
  const size_t slot = (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
  const size_t capacity = bytes_.size() * sizeof(std::max_align_t);
  // The offset count is checked against its capacity too, because push_back would otherwise
  // reallocate.
  if (size < sizeof(abi::clap_event_header) || used_ + slot > capacity || offsets_.size() == offsets_.capacity()) {
    return false;
  }
  std::memcpy(reinterpret_cast<std::byte*>(bytes_.data()) + used_, &event, size);
  offsets_.push_back(used_);
  used_ += slot;
  return true;
}

void EventList::push_value(uint32_t time, uint32_t id, double value, uint16_t space) {
  const abi::clap_event_param_value event{
      .header = {.size = sizeof(abi::clap_event_param_value), .time = time, .space_id = space,
                 .type = abi::CLAP_EVENT_PARAM_VALUE, .flags = 0},
      .param_id = id, .cookie = nullptr, .note_id = -1, .port_index = -1, .channel = -1, .key = -1, .value = value};
  if (push(event.header)) return;
  // Growing may move the storage, so pointers obtained from get() before this are no longer valid.
  grow(sizeof event);
  push(event.header);
}

void EventList::push_mod(uint32_t time, uint32_t id, double amount) {
  const abi::clap_event_param_mod event{
      .header = {.size = sizeof(abi::clap_event_param_mod), .time = time, .space_id = abi::CLAP_CORE_EVENT_SPACE_ID,
                 .type = abi::CLAP_EVENT_PARAM_MOD, .flags = 0},
      .param_id = id, .cookie = nullptr, .note_id = -1, .port_index = -1, .channel = -1, .key = -1, .amount = amount};
  if (push(event.header)) return;
  grow(sizeof event);
  push(event.header);
}

void EventList::grow(size_t bytes) {
  // Adding the event's own size to the doubling makes room for it even when the store was empty.
  bytes_.resize(2 * bytes_.size() + (bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
  offsets_.reserve(2 * offsets_.capacity());
}

void EventList::clear() noexcept {
  used_ = 0;
  offsets_.clear();
}

const abi::clap_event_header* EventList::get(uint32_t i) const noexcept {
  if (i >= offsets_.size()) return nullptr;
  return reinterpret_cast<const abi::clap_event_header*>(reinterpret_cast<const std::byte*>(bytes_.data()) +
                                                         offsets_[i]);
}

}  // namespace orvane::host
