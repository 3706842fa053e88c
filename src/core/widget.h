#pragma once
// What the compositor draws per control. Widgets hold no value: everything that changes
// arrives in the ControlState of each draw, so one widget object serves every frame.

#include "core/control_state.h"
#include "core/geom.h"
#include "core/pixels.h"
#include "core/transform.h"

namespace orvane::core {

/// Paints one control of a layout.
class Widget {
 public:
  virtual ~Widget() = default;
  /// Paints the control whose logical rectangle is `rect` into `target` through
  /// `transform`, composited over what is there.
  virtual void draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) = 0;
  /// True when the widget renders its own dimmed look, so the compositor must not fade it.
  virtual bool draws_dimmed() const { return false; }
};

}  // namespace orvane::core
