#pragma once
// The pixel rectangles waiting to be redrawn. The list stays short and cheap to walk:
// everything is clipped to the frame on the way in, a rectangle inside another is never
// kept, and rectangles under one overlay can be merged so the overlay is drawn once.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/geom.h"

namespace orvane::core {

/// A width and height in whole pixels, such as a compositor's frame.
struct PixelSize {
  uint32_t width = 0;
  uint32_t height = 0;

  friend constexpr bool operator==(PixelSize, PixelSize) = default;
};

/// The pixels of a surface of `logical` size at `scale`: each side rounded half away from
/// zero, at least 1 and saturated to u32, the same rule the faceplate images follow.
PixelSize frame_size_for(Size logical, float scale);

/// True when the two rectangles share at least one pixel.
bool overlaps(const PixelRect& a, const PixelRect& b);
/// True when `inner` lies within the bounds of `outer`.
bool contains(const PixelRect& outer, const PixelRect& inner);
/// The pixels both rectangles cover; empty (zero width or height) when they do not overlap.
PixelRect intersection(const PixelRect& a, const PixelRect& b);
/// The smallest rectangle enclosing both.
PixelRect bounding_box(const PixelRect& a, const PixelRect& b);
/// `rect` grown by `by` pixels on every side, or shrunk for a negative `by`.
PixelRect inflated(const PixelRect& rect, int32_t by);
/// The part of `rect` on a frame of `frame` pixels; empty when none is.
PixelRect clipped(const PixelRect& rect, PixelSize frame);

/// A fingerprint of a damage list: its length and a hash of its rectangles in order.
struct DamageMark {
  size_t count = 0;
  uint64_t hash = 0;

  friend constexpr bool operator==(DamageMark, DamageMark) = default;
};

/// Damaged rectangles on a frame: each inside the frame, non-empty, none inside another.
class DamageList {
 public:
  /// Adds `rect` clipped to `frame`; nothing happens when it is off the frame or already
  /// covered, and the rectangles it covers make way for it.
  void add(const PixelRect& rect, PixelSize frame);
  /// Makes the whole frame the only damaged rectangle.
  void add_all(PixelSize frame);
  /// Replaces the rectangles overlapping `area` by their bounding box when at least two
  /// do, so whatever covers `area` is drawn once; true when it merged.
  bool merge_under(const PixelRect& area, PixelSize frame);
  /// True when some damaged rectangle shares a pixel with `rect`.
  bool overlaps(const PixelRect& rect) const;
  /// The count and the hash m ← 31·m + (x ^ y << 16 ^ w << 32 ^ h << 48) over the list,
  /// wrapping, with x and y sign-extended.
  DamageMark mark() const;
  /// Moves the damaged rectangles into `into` (whose old content is dropped) and leaves
  /// this list empty; both vectors keep their storage, so a steady frame allocates nothing.
  void take(std::vector<PixelRect>& into);

  /// The damaged rectangles, in the order they were added.
  std::span<const PixelRect> rects() const { return rects_; }
  /// True when nothing waits to be redrawn.
  bool empty() const { return rects_.empty(); }

 private:
  std::vector<PixelRect> rects_;
};

}  // namespace orvane::core
