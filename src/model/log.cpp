#include "model/log.h"

#include <algorithm>
#include <string>

#include "base/fatal.h"

namespace orvane::model {
namespace {

// Small enough that an idle editor never notices, large enough that the first drag does
// not reallocate a handful of times.
constexpr size_t INITIAL_CAPACITY = 256;

}  // namespace

void EventLog::push(const LogEntry& entry) {
  if (count_ == ring_.size()) {
    // Unroll into a ring twice the size so the oldest entry sits in slot 0 again.
    std::vector<LogEntry> grown(std::max(INITIAL_CAPACITY, ring_.size() * 2));
    for (size_t i = 0; i < count_; ++i) {
      grown[i] = ring_[(head_ + i) % ring_.size()];
    }
    ring_ = std::move(grown);
    head_ = 0;
  }
  ring_[(head_ + count_) % ring_.size()] = entry;
  ++count_;
}

LogRuns EventLog::runs_from(size_t offset) const {
  if (offset >= count_) {
    return {};
  }
  const size_t start = (head_ + offset) % ring_.size();
  const size_t wanted = count_ - offset;
  const size_t first = std::min(wanted, ring_.size() - start);
  const std::span<const LogEntry> all(ring_);
  return {all.subspan(start, first), all.subspan(0, wanted - first)};
}

LogRuns EventLog::read(uint64_t& cursor) const {
  const uint64_t from = std::max(cursor, base_);
  cursor = end();
  if (from >= end()) {
    return {};
  }
  return runs_from(static_cast<size_t>(from - base_));
}

void EventLog::compact(std::span<const uint64_t> cursors) {
  if (cursors.empty()) {
    return;
  }
  const uint64_t smallest = *std::min_element(cursors.begin(), cursors.end());
  const uint64_t passed = smallest < base_ ? 0 : smallest - base_;
  const size_t dropped = static_cast<size_t>(std::min<uint64_t>(count_, passed));
  count_ -= dropped;
  base_ += dropped;
  head_ = count_ == 0 ? 0 : (head_ + dropped) % ring_.size();
}

const LogEntry& EventLog::at(uint64_t position) const {
  if (position < base_ || position >= end()) {
    base::fatal("EventLog::at(" + std::to_string(position) + ") is outside the held positions " +
          std::to_string(base_) + ".." + std::to_string(end()) + "; read with a cursor instead");
  }
  return ring_[(head_ + static_cast<size_t>(position - base_)) % ring_.size()];
}

}  // namespace orvane::model
