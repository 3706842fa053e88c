#include "core/damage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane::core {
namespace {

// Edges are worked out in 64 bits: x + w of a rectangle near the i32 limits would overflow.
int64_t right_of(const PixelRect& r) { return int64_t{r.x} + r.w; }
int64_t bottom_of(const PixelRect& r) { return int64_t{r.y} + r.h; }

// Callers only build rectangles from edges that came from rectangles (or a frame), so the
// narrowing back to i32/u32 cannot lose anything.
PixelRect from_edges(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return PixelRect{static_cast<int32_t>(left), static_cast<int32_t>(top),
                   static_cast<uint32_t>(std::max<int64_t>(right - left, 0)),
                   static_cast<uint32_t>(std::max<int64_t>(bottom - top, 0))};
}

// Nearest, halves away from zero, then held in 1..u32::MAX; NaN gives 1.
uint32_t frame_extent(float pixels) {
  const float rounded = std::round(pixels);
  // 2^32 is exact as a float while u32::MAX is not: anything at or above it no longer fits.
  constexpr float TWO_POW_32 = 4294967296.0f;
  if (rounded >= TWO_POW_32) return UINT32_MAX;
  if (!(rounded >= 1.0f)) return 1;
  return static_cast<uint32_t>(rounded);
}

}  // namespace

PixelSize frame_size_for(Size logical, float scale) {
  return PixelSize{frame_extent(logical.w * scale), frame_extent(logical.h * scale)};
}

bool overlaps(const PixelRect& a, const PixelRect& b) {
  return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < right_of(b) && b.x < right_of(a) &&
         a.y < bottom_of(b) && b.y < bottom_of(a);
}

bool contains(const PixelRect& outer, const PixelRect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && right_of(inner) <= right_of(outer) &&
         bottom_of(inner) <= bottom_of(outer);
}

PixelRect intersection(const PixelRect& a, const PixelRect& b) {
  if (!overlaps(a, b)) return PixelRect{};
  return from_edges(std::max(a.x, b.x), std::max(a.y, b.y), std::min(right_of(a), right_of(b)),
                    std::min(bottom_of(a), bottom_of(b)));
}

PixelRect bounding_box(const PixelRect& a, const PixelRect& b) {
  return from_edges(std::min(a.x, b.x), std::min(a.y, b.y), std::max(right_of(a), right_of(b)),
                    std::max(bottom_of(a), bottom_of(b)));
}

PixelRect inflated(const PixelRect& rect, int32_t by) {
  return from_edges(int64_t{rect.x} - by, int64_t{rect.y} - by, right_of(rect) + by, bottom_of(rect) + by);
}

PixelRect clipped(const PixelRect& rect, PixelSize frame) {
  const int64_t left = std::max<int64_t>(rect.x, 0);
  const int64_t top = std::max<int64_t>(rect.y, 0);
  const int64_t right = std::min<int64_t>(right_of(rect), frame.width);
  const int64_t bottom = std::min<int64_t>(bottom_of(rect), frame.height);
  if (left >= right || top >= bottom) return PixelRect{};
  return from_edges(left, top, right, bottom);
}

void DamageList::add(const PixelRect& rect, PixelSize frame) {
  // Step 1: only the part on the frame can ever be redrawn.
  const PixelRect r = clipped(rect, frame);
  if (r.w == 0 || r.h == 0) return;
  // Step 2: already covered.
  if (std::ranges::any_of(rects_, [&](const PixelRect& d) { return contains(d, r); })) return;
  // Step 3: whatever it covers would only be drawn twice; the rest keep their order.
  std::erase_if(rects_, [&](const PixelRect& d) { return contains(r, d); });
  rects_.push_back(r);
}

void DamageList::add_all(PixelSize frame) {
  rects_.clear();
  add(PixelRect{0, 0, frame.width, frame.height}, frame);
}

bool DamageList::merge_under(const PixelRect& area, PixelSize frame) {
  size_t count = 0;
  PixelRect box{};
  for (const PixelRect& d : rects_) {
    if (!core::overlaps(d, area)) continue;
    box = count == 0 ? d : bounding_box(box, d);
    ++count;
  }
  if (count < 2) return false;
  std::erase_if(rects_, [&](const PixelRect& d) { return core::overlaps(d, area); });
  add(box, frame);
  return true;
}

bool DamageList::overlaps(const PixelRect& rect) const {
  return std::ranges::any_of(rects_, [&](const PixelRect& d) { return core::overlaps(d, rect); });
}

DamageMark DamageList::mark() const {
  uint64_t m = 0;
  for (const PixelRect& d : rects_) {
    const auto x = static_cast<uint64_t>(int64_t{d.x});
    const auto y = static_cast<uint64_t>(int64_t{d.y});
    const uint64_t w = d.w;
    const uint64_t h = d.h;
    m = m * 31 + (x ^ (y << 16) ^ (w << 32) ^ (h << 48));
  }
  return DamageMark{rects_.size(), m};
}

void DamageList::take(std::vector<PixelRect>& into) {
  std::swap(rects_, into);
  rects_.clear();
}

}  // namespace orvane::core
