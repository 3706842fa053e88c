#pragma once
// Image bytes as the raster code reads them: compiled-in PNG files are borrowed for the
// program's lifetime, while bytes handed to the asset store arrive at run time and are
// shared by every raster that decodes them, so neither kind is ever copied.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace orvane::core {

/// A byte sequence that is either static or a shared, reference-counted block.
class Bytes {
 public:
  /// Bytes that live as long as the program, such as an embedded PNG file.
  static Bytes borrowed(std::span<const uint8_t> bytes) { return Bytes(bytes, nullptr); }
  /// Bytes owned by a block that every copy of the result shares.
  static Bytes shared(std::vector<uint8_t> bytes) {
    auto block = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    const std::span<const uint8_t> view(*block);
    return Bytes(view, std::move(block));
  }

  /// The bytes, valid while this object or a copy of it lives.
  std::span<const uint8_t> span() const { return view_; }
  /// How many bytes there are.
  size_t size() const { return view_.size(); }

 private:
  Bytes(std::span<const uint8_t> view, std::shared_ptr<const std::vector<uint8_t>> block)
      : view_(view), block_(std::move(block)) {}

  std::span<const uint8_t> view_;
  /// Null for borrowed bytes.
  std::shared_ptr<const std::vector<uint8_t>> block_;
};

}  // namespace orvane::core
