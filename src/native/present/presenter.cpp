/*
 * Converts frame pixels into the surface's back buffer and then pushes them, in that order, since
 * a push shows what the buffer holds. Converting just the redrawn rectangles is enough only while
 * the buffer has the last frame; an empty list also takes the full path.
 */
#include "native/present/presenter.h"

#include <algorithm>

namespace orvane::native {

void convert_rect(const core::Pixels& frame, const core::Pixels& back, core::PixelRect rect) {
  // Clip against both images: a rectangle the compositor computed for a frame size the
  // back buffer has not caught up with must not write past it.
  const int64_t left = std::max<int64_t>(rect.x, 0);
  const int64_t top = std::max<int64_t>(rect.y, 0);
  // The sums are 64-bit so that x + w cannot wrap. With x = -5 and w = 20 in images 100 wide,
  // columns 0 to 14 are converted.
  const int64_t right = std::min<int64_t>({int64_t{rect.x} + rect.w, frame.width, back.width});
  const int64_t bottom = std::min<int64_t>({int64_t{rect.y} + rect.h, frame.height, back.height});
  for (int64_t y = top; y < bottom; ++y) {
    const uint32_t* from = frame.row(static_cast<uint32_t>(y));
    uint32_t* to = back.row(static_cast<uint32_t>(y));
    for (int64_t x = left; x < right; ++x) to[x] = back_buffer_word(from[x]);
  }
}

std::expected<bool, std::string> Presenter::present(const core::Pixels& frame, std::span<const core::PixelRect> rects,
                                                     bool full, bool exposed) {
  const core::Pixels back = surface_->back_buffer();
  if (!full && !rects.empty() && surface_->holds_last_frame()) {
    pushed_.clear();
    for (const core::PixelRect& rect : rects) {
      convert_rect(frame, back, rect);
      if (rect.w != 0 && rect.h != 0) pushed_.push_back(rect);
    }
    // After an expose the window needs every pixel, but the buffer's unchanged ones still hold, so
    // only the push grows.
    auto pushed = exposed ? surface_->push_all() : surface_->push(pushed_);
    if (!pushed) return std::unexpected(std::move(pushed.error()));
    ++presented_;
    return false;
  }
  convert_rect(frame, back, {0, 0, frame.width, frame.height});
  auto pushed = surface_->push_all();
  if (!pushed) return std::unexpected(std::move(pushed.error()));
  ++presented_;
  return true;
}

}  // namespace orvane::native
