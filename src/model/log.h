#pragma once
// Every change the model sees, in order, for readers that each keep their own place: the
// editor forwards its own edits to the engine and refreshes the controls that changed.
// Positions are absolute so a reader's cursor stays valid while old entries are dropped.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orvane::model {

/// Who made a change; decides whether it reaches the engine and whether it can be undone.
enum class EditOrigin : uint8_t { Editor = 0, Host = 1, History = 2 };

/// What a log entry records.
enum class LogKind : uint8_t { Value = 0, Begin = 1, End = 2 };

/// One change: a new plain value, or the opening or closing of a gesture.
struct LogEntry {
  LogKind kind = LogKind::Value;
  EditOrigin origin = EditOrigin::Editor;
  uint32_t index = 0;
  /// The new plain value; meaningful for value entries only.
  float value = 0.0f;

  friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

/// The entries a read returned: at most two contiguous runs of the ring, in append order.
struct LogRuns {
  std::span<const LogEntry> first{};
  std::span<const LogEntry> second{};

  /// Walks both runs as one sequence.
  class Iterator {
   public:
    using value_type = LogEntry;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    Iterator(const LogRuns* runs, size_t at) : runs_(runs), at_(at) {}
    const LogEntry& operator*() const { return (*runs_)[at_]; }
    const LogEntry* operator->() const { return &(*runs_)[at_]; }
    Iterator& operator++() { ++at_; return *this; }
    Iterator operator++(int) { Iterator old = *this; ++at_; return old; }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

   private:
    const LogRuns* runs_ = nullptr;
    size_t at_ = 0;
  };

  /// The number of entries in both runs.
  size_t size() const { return first.size() + second.size(); }
  /// True when the read returned nothing.
  bool empty() const { return size() == 0; }
  /// The i-th entry across both runs.
  const LogEntry& operator[](size_t i) const {
    return i < first.size() ? first[i] : second[i - first.size()];
  }
  /// The first entry.
  Iterator begin() const { return {this, 0}; }
  /// Past the last entry.
  Iterator end() const { return {this, size()}; }
};

/// A growable ring of log entries with absolute positions.
class EventLog {
 public:
  /// Appends an entry at position `end()`; grows the ring when it is full.
  void push(const LogEntry& entry);
  /// The entries from max(cursor, base) to the end; the cursor becomes the end.
  LogRuns read(uint64_t& cursor) const;
  /// Drops the entries every reader has passed (below the smallest cursor).
  void compact(std::span<const uint64_t> cursors);

  /// The absolute position of the oldest entry held.
  uint64_t base() const { return base_; }
  /// The position the next entry will take.
  uint64_t end() const { return base_ + count_; }
  /// The number of entries held.
  size_t size() const { return count_; }
  /// The entry at absolute position `position`, which must be held.
  const LogEntry& at(uint64_t position) const;

 private:
  LogRuns runs_from(size_t offset) const;

  std::vector<LogEntry> ring_;
  size_t head_ = 0;
  size_t count_ = 0;
  uint64_t base_ = 0;
};

}  // namespace orvane::model
