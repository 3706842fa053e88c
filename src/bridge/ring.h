#pragma once
// A wait-free single-producer single-consumer ring of fixed capacity.
//
// Hand-written on purpose. Debian's SPSC queues do not fit: moodycamel's
// readerwriterqueue rounds its capacity up to a power of two (the bridge must drop the
// message after exactly `capacity`, which is what raises the resync flag), and
// Boost.Lockfree's spsc_queue is one object whose push and pop cannot be split into a
// producer end and a consumer end that travel with different owners, while pulling the
// Boost headers into a library that otherwise needs nothing. The ring is small: two
// monotonically increasing counters and a slot array.
//
// Hand-over: the producer writes a slot and then publishes the advanced tail with
// release; the consumer reads the tail with acquire before reading the slot. In the
// other direction the consumer publishes the advanced head with release after reading
// the slot, and the producer reads it with acquire before overwriting that slot.

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include "base/fatal.h"

namespace orvane::bridge {

template <class T>
class RingProducer;
template <class T>
class RingConsumer;

namespace ring_bits {

/// Keeps the two counters on separate cache lines so the ends do not contend.
inline constexpr size_t LINE = 64;

/// The storage both ends share.
template <class T>
struct Storage {
  explicit Storage(size_t capacity) : capacity(capacity), slots(std::make_unique<T[]>(capacity)) {}

  alignas(LINE) std::atomic<size_t> head{0};  // Next slot to read; written by the consumer.
  alignas(LINE) std::atomic<size_t> tail{0};  // Next slot to write; written by the producer.
  alignas(LINE) const size_t capacity;
  const std::unique_ptr<T[]> slots;
};

}  // namespace ring_bits

/// The writing end of a ring; exactly one thread at a time may use it.
template <class T>
class RingProducer {
 public:
  /// Appends `item`; false (and nothing stored) when the ring is full.
  bool push(const T& item) noexcept {
    ring_bits::Storage<T>& s = *storage_;
    if (tail_ - head_seen_ == s.capacity) {
      head_seen_ = s.head.load(std::memory_order_acquire);
      if (tail_ - head_seen_ == s.capacity) {
        return false;
      }
    }
    s.slots[tail_ % s.capacity] = item;
    ++tail_;
    s.tail.store(tail_, std::memory_order_release);
    return true;
  }

  /// How many items the ring holds at most.
  size_t capacity() const noexcept { return storage_->capacity; }
  /// How many items this end has pushed since the ring was made: the position the next
  /// push takes, which the consumer's `taken` reaches once it has popped everything before.
  size_t pushed() const noexcept { return tail_; }

 private:
  template <class U>
  friend std::pair<RingProducer<U>, RingConsumer<U>> make_ring(size_t capacity);
  explicit RingProducer(std::shared_ptr<ring_bits::Storage<T>> storage) noexcept
      : storage_(std::move(storage)) {}

  std::shared_ptr<ring_bits::Storage<T>> storage_;
  size_t tail_ = 0;       // Own counter: only this end writes the tail.
  size_t head_seen_ = 0;  // Last head read; stale values only make the ring look fuller.
};

/// The reading end of a ring; exactly one thread at a time may use it.
template <class T>
class RingConsumer {
 public:
  /// The oldest item, removed from the ring; nothing when the ring is empty.
  std::optional<T> pop() noexcept {
    ring_bits::Storage<T>& s = *storage_;
    if (head_ == tail_seen_) {
      tail_seen_ = s.tail.load(std::memory_order_acquire);
      if (head_ == tail_seen_) {
        return std::nullopt;
      }
    }
    T item = s.slots[head_ % s.capacity];
    ++head_;
    s.head.store(head_, std::memory_order_release);
    return item;
  }

  /// How many items the ring holds at most.
  size_t capacity() const noexcept { return storage_->capacity; }
  /// How many items this end has popped since the ring was made.
  size_t taken() const noexcept { return head_; }

 private:
  template <class U>
  friend std::pair<RingProducer<U>, RingConsumer<U>> make_ring(size_t capacity);
  explicit RingConsumer(std::shared_ptr<ring_bits::Storage<T>> storage) noexcept
      : storage_(std::move(storage)) {}

  std::shared_ptr<ring_bits::Storage<T>> storage_;
  size_t head_ = 0;       // Own counter: only this end writes the head.
  size_t tail_seen_ = 0;  // Last tail read; stale values only make the ring look emptier.
};

/// A ring of `capacity` items as its two ends. Allocates; a zero capacity is fatal.
template <class T>
std::pair<RingProducer<T>, RingConsumer<T>> make_ring(size_t capacity) {
  static_assert(std::is_trivially_copyable_v<T>, "ring items are copied as plain bytes");
  if (capacity == 0) {
    base::fatal("a ring needs a capacity of at least one item");
  }
  auto storage = std::make_shared<ring_bits::Storage<T>>(capacity);
  return {RingProducer<T>(storage), RingConsumer<T>(storage)};
}

}  // namespace orvane::bridge
