#include "bridge/words.h"

#include "base/fatal.h"

namespace orvane::bridge {

namespace {
constexpr auto RELAXED = std::memory_order_relaxed;

// GCC treats an ordering that is not a compile-time constant as seq_cst, which turns every
// relaxed store into a locked exchange; these pick the constant the caller meant.
uint32_t load_as(const std::atomic<uint32_t>& word, std::memory_order order) noexcept {
  switch (order) {
    case std::memory_order_relaxed:
      return word.load(std::memory_order_relaxed);
    case std::memory_order_consume:
    case std::memory_order_acquire:
      return word.load(std::memory_order_acquire);
    default:
      return word.load(std::memory_order_seq_cst);
  }
}

void store_as(std::atomic<uint32_t>& word, uint32_t value, std::memory_order order) noexcept {
  switch (order) {
    case std::memory_order_relaxed:
      word.store(value, std::memory_order_relaxed);
      return;
    case std::memory_order_release:
      word.store(value, std::memory_order_release);
      return;
    default:
      word.store(value, std::memory_order_seq_cst);
      return;
  }
}
}  // namespace

std::atomic<uint32_t>& WordSlice::at(size_t i) const noexcept {
  if (i >= words_.size()) {
    base::fatal("shared word index out of range: size the word array to cover every index");
  }
  return words_[i];
}

uint32_t WordSlice::load(size_t i, std::memory_order order) const noexcept {
  return load_as(at(i), order);
}

void WordSlice::store(size_t i, uint32_t value, std::memory_order order) noexcept {
  store_as(at(i), value, order);
}

uint32_t WordSlice::swap(size_t i, uint32_t value) noexcept {
  return at(i).exchange(value, RELAXED);
}

uint32_t WordSlice::fetch_or(size_t i, uint32_t value) noexcept {
  return at(i).fetch_or(value, RELAXED);
}

uint32_t WordSlice::fetch_add(size_t i, uint32_t value) noexcept {
  return at(i).fetch_add(value, RELAXED);
}

Exchanged WordSlice::compare_exchange(size_t i, uint32_t current, uint32_t desired) noexcept {
  uint32_t seen = current;
  bool success = at(i).compare_exchange_strong(seen, desired, RELAXED, RELAXED);
  return {success, seen};
}

uint32_t WordSlice::fetch_max(size_t i, uint32_t value) noexcept {
  std::atomic<uint32_t>& word = at(i);
  uint32_t seen = word.load(RELAXED);
  // Lock-free rather than wait-free, but a retry happens only when the other side
  // swapped the word in between, which it does at most once per editor tick.
  while (seen < value && !word.compare_exchange_weak(seen, value, RELAXED, RELAXED)) {
  }
  return seen;
}

void WordSlice::load_range(size_t start, std::span<uint32_t> out,
                           std::memory_order order) const noexcept {
  if (start > words_.size() || out.size() > words_.size() - start) {
    base::fatal("shared word range out of range: read only words the array holds");
  }
  for (size_t k = 0; k < out.size(); ++k) {
    out[k] = load_as(words_[start + k], order);
  }
}

void WordSlice::store_range(size_t start, std::span<const uint32_t> values, std::memory_order order) noexcept {
  if (start > words_.size() || values.size() > words_.size() - start) {
    base::fatal("shared word range out of range: write only words the array holds");
  }
  // The order is chosen once, not per word: this runs over the scope on the audio thread.
  const auto store_all = [&](std::memory_order chosen) {
    for (size_t k = 0; k < values.size(); ++k) words_[start + k].store(values[k], chosen);
  };
  switch (order) {
    case std::memory_order_relaxed: store_all(std::memory_order_relaxed); return;
    case std::memory_order_release: store_all(std::memory_order_release); return;
    default: store_all(std::memory_order_seq_cst); return;
  }
}

WordArray WordArray::zeroed(size_t count) {
  // Value-initialised atomics start at zero. (GCC 12's make_shared for arrays copies a
  // prototype element, which atomics forbid.)
  return WordArray(std::shared_ptr<std::atomic<uint32_t>[]>(new std::atomic<uint32_t>[count]()),
                   count);
}

WordArray WordArray::from_floats(std::span<const float> values) {
  WordArray words = zeroed(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    words.store(i, float_bits(values[i]));
  }
  return words;
}

}  // namespace orvane::bridge
