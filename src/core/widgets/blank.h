#pragma once
// The widget of a control whose pixels someone else paints (the editor's own canvas
// views) or that the faceplate already shows: it draws nothing, but the control still
// takes the pointer.

#include "core/widget.h"

namespace orvane::core {

/// A control that paints nothing.
class Blank final : public Widget {
 public:
  /// Leaves the target untouched.
  void draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) override;
};

}  // namespace orvane::core
