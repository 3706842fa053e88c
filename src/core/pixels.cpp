/*
 * Cuts views, sizes image storage, finds drawn bounds and copies blocks of 32-bit pixel words.
 * Rectangles are clipped in 64-bit arithmetic, so adding an extent to a 32-bit origin cannot
 * overflow.
 */
#include "core/pixels.h"

#include <algorithm>
#include <cstring>

namespace orvane::core {

Pixels Pixels::sub(PixelRect rect) const {
  const int64_t left = std::clamp<int64_t>(rect.x, 0, width);
  const int64_t top = std::clamp<int64_t>(rect.y, 0, height);
  // Using `left` as the lower bound makes a rectangle outside the view empty, never negative. With
  // x -3 and w 10 in a wide view, columns 0 to 7 remain.
  const int64_t right = std::clamp<int64_t>(int64_t{rect.x} + rect.w, left, width);
  const int64_t bottom = std::clamp<int64_t>(int64_t{rect.y} + rect.h, top, height);
  return {row(static_cast<uint32_t>(top)) + left, static_cast<uint32_t>(right - left),
          static_cast<uint32_t>(bottom - top), stride};
}

void Image::resize(uint32_t width, uint32_t height) {
  reshape(width, height);
  std::ranges::fill(words(), 0u);
}

void Image::reshape(uint32_t width, uint32_t height) {
  const size_t count = static_cast<size_t>(width) * height;
  // Storage only grows here and old words stay, so callers of `reshape` must overwrite every
  // pixel, while `resize` clears them.
  if (words_.size() < count) words_.resize(count);
  width_ = width;
  height_ = height;
}

PixelRect ink_bounds(const Image& image) {
  uint32_t left = image.width();
  uint32_t right = 0;
  uint32_t top = image.height();
  uint32_t bottom = 0;
  for (uint32_t y = 0; y < image.height(); ++y) {
    for (uint32_t x = 0; x < image.width(); ++x) {
      if (alpha_of(image.at(x, y)) == 0) continue;
      left = std::min(left, x);
      // Right and bottom are exclusive: a lone pixel at (5, 2) gives {5, 2, 1, 1}.
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = y + 1;
    }
  }
  if (left >= right) return {};
  return {static_cast<int32_t>(left), static_cast<int32_t>(top), right - left, bottom - top};
}

void copy_pixels(const Pixels& from, const Pixels& to, int32_t x, int32_t y) {
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + from.width, to.width);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + from.height, to.height);
  if (left >= right || top >= bottom) return;
  const auto count = static_cast<size_t>(right - left);
  for (int64_t row = top; row < bottom; ++row) {
    // Clipping on the left or top skips source pixels too: x -3 starts reading at column 3.
    const uint32_t* source = from.row(static_cast<uint32_t>(row - y)) + (left - x);
    std::memcpy(to.row(static_cast<uint32_t>(row)) + left, source, count * sizeof(uint32_t));
  }
}

}  // namespace orvane::core
