#include "native/present/presenter.h"

#include <algorithm>

namespace orvane::native {

void to_back_buffer_words(const core::Pixels& back, core::PixelRect rect) {
  // Clipped: a rectangle the compositor computed for a frame size the back buffer has not
  // caught up with must not write past it.
  const int64_t left = std::max<int64_t>(rect.x, 0);
  const int64_t top = std::max<int64_t>(rect.y, 0);
  const int64_t right = std::min<int64_t>(int64_t{rect.x} + rect.w, back.width);
  const int64_t bottom = std::min<int64_t>(int64_t{rect.y} + rect.h, back.height);
  for (int64_t y = top; y < bottom; ++y) {
    uint32_t* row = back.row(static_cast<uint32_t>(y));
    for (int64_t x = left; x < right; ++x) row[x] = back_buffer_word(row[x]);
  }
}

std::expected<bool, std::string> Presenter::present(std::span<const core::PixelRect> rects, bool full, bool exposed) {
  const core::Pixels back = surface_->back_buffer();
  if (!full && !rects.empty() && surface_->holds_last_frame()) {
    pushed_.clear();
    for (const core::PixelRect& rect : rects) {
      to_back_buffer_words(back, rect);
      if (rect.w != 0 && rect.h != 0) pushed_.push_back(rect);
    }
    auto pushed = exposed ? surface_->push_all() : surface_->push(pushed_);
    if (!pushed) return std::unexpected(std::move(pushed.error()));
    ++presented_;
    return false;
  }
  // Words made before are unchanged by a second pass, so the whole buffer is converted.
  to_back_buffer_words(back, {0, 0, back.width, back.height});
  auto pushed = surface_->push_all();
  if (!pushed) return std::unexpected(std::move(pushed.error()));
  ++presented_;
  return true;
}

}  // namespace orvane::native
