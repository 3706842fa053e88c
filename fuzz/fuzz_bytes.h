#pragma once
// A fuzz input read as a stream of choices. Past the end every read gives zeros, so any
// input is a whole program of steps and the fuzzer can shorten it freely.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ostrel_fuzz {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data, size) {}

  bool empty() const { return at_ >= data_.size(); }
  uint8_t u8() { return empty() ? 0 : data_[at_++]; }
  uint16_t u16() { return static_cast<uint16_t>(u8() | u8() << 8); }
  uint32_t u32() { return static_cast<uint32_t>(u16() | static_cast<uint32_t>(u16()) << 16); }
  /// One of `choices`, picked by the next byte.
  template <typename T, size_t N>
  T pick(const T (&choices)[N]) {
    return choices[u8() % N];
  }
  /// Up to `most` bytes: a length, then that many bytes (fewer at the end of the input).
  std::string_view text(size_t most) {
    const size_t wanted = most < 256 ? u8() % (most + 1) : u16() % (most + 1);
    const size_t length = std::min(wanted, data_.size() - std::min(at_, data_.size()));
    const std::string_view out(reinterpret_cast<const char*>(data_.data()) + at_, length);
    at_ += length;
    return out;
  }

 private:
  std::span<const uint8_t> data_;
  size_t at_ = 0;
};

}  // namespace ostrel_fuzz
