#include "editor/ui/box_memo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/ui/drawing.h"

namespace orvane::editor {
namespace {

// The pixels the box may touch: its edges snapped to the device grid as the drawing snaps
// them, with a pixel to spare all round, inside the target.
core::PixelRect touched(const core::Pixels& target, const core::Rect& rect, const core::Transform& t) {
  const auto edge = [](float device) { return static_cast<int64_t>(std::round(device)); };
  const int64_t left = std::max<int64_t>(edge(t.sx * rect.x + t.tx) - 1, 0);
  const int64_t top = std::max<int64_t>(edge(t.sy * rect.y + t.ty) - 1, 0);
  const int64_t right = std::min<int64_t>(edge(t.sx * (rect.x + rect.w) + t.tx) + 1, target.width);
  const int64_t bottom = std::min<int64_t>(edge(t.sy * (rect.y + rect.h) + t.ty) + 1, target.height);
  if (right <= left || bottom <= top) return {};
  return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<uint32_t>(right - left),
          static_cast<uint32_t>(bottom - top)};
}

bool same_pixels(const core::Pixels& a, const core::Pixels& b) {
  for (uint32_t y = 0; y < a.height; ++y) {
    if (std::memcmp(a.row(y), b.row(y), size_t{a.width} * sizeof(uint32_t)) != 0) return false;
  }
  return true;
}

void draw_box(const core::Pixels& target, const core::Rect& rect, const core::Rgba& fill, const core::Rgba& line,
              const core::Transform& transform) {
  fill_rounded(target, rect, fill, transform);
  outline_in(target, rect, line, transform, 1.0f / transform.sx);
}

}  // namespace

void BoxMemo::draw(const core::Pixels& target, const core::Rect& rect, const core::Rgba& fill, const core::Rgba& line,
                   const core::Transform& transform) {
  const core::PixelRect area = touched(target, rect, transform);
  // A skewed box is not held by the snapped rectangle, and an empty one draws nothing. A
  // shift by whole pixels moves every snapped edge, corner and hairline by whole pixels,
  // so the memo holds wherever the target lies in the frame; a shift by a fraction would
  // move the rounding.
  const bool whole_shift = std::floor(transform.tx) == transform.tx && std::floor(transform.ty) == transform.ty;
  if (transform.kx != 0.0f || transform.ky != 0.0f || !whole_shift || area.w == 0) {
    draw_box(target, rect, fill, line, transform);
    return;
  }
  const core::PixelRect in_frame{area.x - static_cast<int32_t>(transform.tx), area.y - static_cast<int32_t>(transform.ty),
                                 area.w, area.h};
  const Key key{in_frame, transform.sx, transform.sy, fill, line};
  const core::Pixels here = target.sub(area);
  if (key_ == key && same_pixels(here, before_.pixels())) {
    core::copy_pixels(after_.pixels(), target, area.x, area.y);
    ++copies_;
    return;
  }
  key_.reset();
  before_.reshape(area.w, area.h);
  core::copy_pixels(here, before_.pixels(), 0, 0);
  draw_box(target, rect, fill, line, transform);
  after_.reshape(area.w, area.h);
  core::copy_pixels(here, after_.pixels(), 0, 0);
  key_ = key;
}

}  // namespace orvane::editor
