#pragma once
// The last editor box drawn, kept with the pixels it was drawn over. A dragged knob's
// tooltip is a new box of new text at every step, but mostly one on the same device
// pixels over the same faceplate; rasterising its rounded fill and hairline again costs
// many times copying the result. Drawing is a fixed function of the pixels beneath and the
// box's place, so where both are what they were, the old result is the new one.

#include <cstdint>
#include <optional>

#include "core/colour.h"
#include "core/geom.h"
#include "core/pixels.h"
#include "core/transform.h"

namespace orvane::editor {

/// Draws boxes with the house fill and hairline, copying the last result where it holds.
class BoxMemo {
 public:
  /// `rect` filled in `fill` and outlined one device pixel wide in `line` into `target`, as
  /// fill_rounded and outline_in draw it.
  void draw(const core::Pixels& target, const core::Rect& rect, const core::Rgba& fill, const core::Rgba& line,
            const core::Transform& transform);

  /// How many boxes were copied rather than drawn.
  uint64_t copies() const { return copies_; }

 private:
  // Everything the drawing reads besides the pixels beneath: where the pixels it may touch
  // lie in the frame, the scale and the colours.
  struct Key {
    core::PixelRect area;
    float sx;
    float sy;
    core::Rgba fill;
    core::Rgba line;
    friend bool operator==(const Key&, const Key&) = default;
  };

  std::optional<Key> key_;
  // The area's pixels before and after the box, row after row.
  core::Image before_;
  core::Image after_;
  uint64_t copies_ = 0;
};

}  // namespace orvane::editor
