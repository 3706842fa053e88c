#pragma once
// Something drawn above the controls: a panel, a dialog, a menu or the tooltip.

#include <optional>

#include "core/geom.h"
#include "core/pixels.h"
#include "core/transform.h"

namespace orvane::core {

/// A layer over the controls, composed after them in every damaged region it overlaps.
class Overlay {
 public:
  virtual ~Overlay() = default;
  /// The logical rectangle the overlay covers.
  virtual Rect rect() const = 0;
  /// Paints the overlay into `target` through `transform`.
  virtual void draw(const Pixels& target, const Transform& transform) = 0;
  /// A logical rectangle inside which the overlay hides everything beneath it, so controls
  /// there need no redraw.
  virtual std::optional<Rect> opaque() const { return std::nullopt; }
};

}  // namespace orvane::core
