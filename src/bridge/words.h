#pragma once
// Fixed arrays of 32-bit atomic words shared between the editor and the audio thread.
// Operations are relaxed, because the words mostly carry independent values (f32 bits,
// counters, peaks). Loads and stores take an ordering for the few places where one word
// publishes others (the telemetry frame sequence); those places say why.

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace orvane::bridge {

/// The f32 value as the bits a word stores.
constexpr uint32_t float_bits(float value) noexcept {
  return std::bit_cast<uint32_t>(value);
}

/// The f32 value a word's bits hold.
constexpr float bits_float(uint32_t bits) noexcept {
  return std::bit_cast<float>(bits);
}

/// The outcome of `compare_exchange`: whether it stored, and what the word held before.
struct Exchanged {
  /// True when `desired` was stored.
  bool success;
  /// The word before the operation.
  uint32_t previous;
};

/// A fixed array of shared 32-bit atomic words; an index out of range is fatal.
class SharedWords {
 public:
  virtual ~SharedWords() = default;
  /// Number of words.
  virtual size_t len() const noexcept = 0;
  /// True when the array holds no word.
  virtual bool is_empty() const noexcept { return len() == 0; }
  /// The word at `i`.
  virtual uint32_t load(size_t i,
                        std::memory_order order = std::memory_order_relaxed) const noexcept = 0;
  /// Replaces the word at `i`.
  virtual void store(size_t i, uint32_t value,
                     std::memory_order order = std::memory_order_relaxed) noexcept = 0;
  /// Replaces the word at `i` and returns what it held.
  virtual uint32_t swap(size_t i, uint32_t value) noexcept = 0;
  /// ORs `value` into the word at `i` and returns what it held.
  virtual uint32_t fetch_or(size_t i, uint32_t value) noexcept = 0;
  /// Adds `value` (wrapping) to the word at `i` and returns what it held.
  virtual uint32_t fetch_add(size_t i, uint32_t value) noexcept = 0;
  /// Stores `desired` if the word at `i` equals `current`.
  virtual Exchanged compare_exchange(size_t i, uint32_t current, uint32_t desired) noexcept = 0;
  /// Raises the word at `i` to `value` when that is larger as an unsigned number.
  virtual uint32_t fetch_max(size_t i, uint32_t value) noexcept = 0;
  /// Copies `out.size()` consecutive words starting at `start` into `out`.
  virtual void load_range(size_t start, std::span<uint32_t> out,
                          std::memory_order order = std::memory_order_relaxed) const noexcept = 0;
  /// Stores `values` into consecutive words starting at `start`.
  virtual void store_range(size_t start, std::span<const uint32_t> values,
                           std::memory_order order = std::memory_order_relaxed) noexcept = 0;
};

/// The word interface as the editor's telemetry reader holds it.
using ReaderWords = SharedWords;

/// Shared words over storage someone else keeps alive.
class WordSlice : public SharedWords {
 public:
  /// Words over `words`, which must outlive the slice.
  explicit WordSlice(std::span<std::atomic<uint32_t>> words) noexcept : words_(words) {}

  size_t len() const noexcept final { return words_.size(); }
  // The defaults repeat the base's so that calls through either type agree.
  uint32_t load(size_t i, std::memory_order order = std::memory_order_relaxed) const noexcept final;
  void store(size_t i, uint32_t value,
             std::memory_order order = std::memory_order_relaxed) noexcept final;
  uint32_t swap(size_t i, uint32_t value) noexcept final;
  uint32_t fetch_or(size_t i, uint32_t value) noexcept final;
  uint32_t fetch_add(size_t i, uint32_t value) noexcept final;
  Exchanged compare_exchange(size_t i, uint32_t current, uint32_t desired) noexcept final;
  uint32_t fetch_max(size_t i, uint32_t value) noexcept final;
  void load_range(size_t start, std::span<uint32_t> out,
                  std::memory_order order = std::memory_order_relaxed) const noexcept final;
  void store_range(size_t start, std::span<const uint32_t> values,
                   std::memory_order order = std::memory_order_relaxed) noexcept final;

 private:
  std::atomic<uint32_t>& at(size_t i) const noexcept;

  std::span<std::atomic<uint32_t>> words_;
};

/// Shared words in a reference-counted array: copies share the same words.
class WordArray final : public WordSlice {
 public:
  /// `count` words, all zero. Allocates; never call it on the audio thread.
  static WordArray zeroed(size_t count);
  /// One word per value, holding its f32 bits. Allocates.
  static WordArray from_floats(std::span<const float> values);

 private:
  WordArray(std::shared_ptr<std::atomic<uint32_t>[]> storage, size_t count) noexcept
      : WordSlice({storage.get(), count}), storage_(std::move(storage)) {}

  std::shared_ptr<std::atomic<uint32_t>[]> storage_;
};

}  // namespace orvane::bridge
