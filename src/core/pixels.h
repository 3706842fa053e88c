#pragma once
// Pixels everywhere in the editor are Cairo's premultiplied ARGB32: one 32-bit word per
// pixel, 0xAARRGGBB in native byte order, rows top to bottom. Keeping one format from the
// PNG decoder to the presenter means no pass ever converts a whole frame.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/geom.h"

namespace orvane::core {

/// A borrowed window onto premultiplied ARGB32 pixels that drawing code paints into.
struct Pixels {
  uint32_t* words = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  /// Words from one row to the next; at least `width`.
  uint32_t stride = 0;

  /// The words of row `y`.
  uint32_t* row(uint32_t y) const { return words + static_cast<size_t>(y) * stride; }
  /// The pixel at (x, y).
  uint32_t& at(uint32_t x, uint32_t y) const { return row(y)[x]; }
  /// The part of this window that `rect` covers, clipped to it.
  Pixels sub(PixelRect rect) const;
};

/// An owned premultiplied ARGB32 image, stride equal to its width.
class Image {
 public:
  Image() = default;
  /// A transparent image of `width` x `height` pixels.
  Image(uint32_t width, uint32_t height) { resize(width, height); }

  /// Makes the image `width` x `height` and transparent; the storage only grows, so a
  /// buffer reused frame after frame stops allocating once it has seen the largest size.
  void resize(uint32_t width, uint32_t height);
  /// Makes the image `width` x `height` leaving its pixels as they happen to be, for a
  /// buffer that is overwritten whole right away.
  void reshape(uint32_t width, uint32_t height);

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  /// All pixels, row after row.
  std::span<uint32_t> words() { return {words_.data(), static_cast<size_t>(width_) * height_}; }
  std::span<const uint32_t> words() const { return {words_.data(), static_cast<size_t>(width_) * height_}; }
  /// The image as a drawing target.
  Pixels pixels() { return {words_.data(), width_, height_, width_}; }
  /// The pixel at (x, y).
  uint32_t at(uint32_t x, uint32_t y) const { return words_[static_cast<size_t>(y) * width_ + x]; }

 private:
  std::vector<uint32_t> words_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
};

/// The smallest rectangle holding every pixel of `image` that is not fully transparent;
/// empty (0 x 0) for a transparent image.
PixelRect ink_bounds(const Image& image);

/// Copies `from` into `to` at (x, y), clipped to `to`; `from` must not overlap `to`.
void copy_pixels(const Pixels& from, const Pixels& to, int32_t x, int32_t y);

/// The ARGB32 word of an opaque-or-not colour given as premultiplied 8-bit channels.
constexpr uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }
/// The channels of a word, in the order alpha, red, green, blue.
constexpr uint32_t alpha_of(uint32_t word) { return word >> 24; }
constexpr uint32_t red_of(uint32_t word) { return (word >> 16) & 0xFF; }
constexpr uint32_t green_of(uint32_t word) { return (word >> 8) & 0xFF; }
constexpr uint32_t blue_of(uint32_t word) { return word & 0xFF; }

}  // namespace orvane::core
