#pragma once
// Vector drawing into editor pixels goes through Cairo. A Canvas owns one cairo_t over a
// `Pixels` window with the logical-to-pixel transform applied, the house defaults set
// (anti-aliasing, non-zero fill, miter joins with a limit of 4) and offers the few path
// and paint calls the widgets, panels and views share.

#include <cairo.h>

#include <memory>
#include <span>

#include "core/cairo_image.h"
#include "core/colour.h"
#include "core/geom.h"
#include "core/pixels.h"
#include "core/transform.h"

namespace orvane::core {

/// How a stroke ends.
enum class Cap : uint8_t { Butt, Round };
/// How a stroke turns a corner; miters stop at the house limit of 4.
enum class Join : uint8_t { Miter, Round };

/// A Cairo context over a pixel window, in logical units.
class Canvas {
 public:
  /// A canvas over `target` drawing through `transform`.
  Canvas(const Pixels& target, const Transform& transform);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas();

  /// The Cairo context, for drawing this class does not wrap.
  cairo_t* get() const { return cr_.get(); }

  /// Starts a new path with `rect` as a rounded rectangle: the radius is held between 0 and
  /// half of each side; each corner is one quadratic curve whose control point is the corner.
  void rounded_rect(const Rect& rect, float radius);
  /// Starts a new path with `rect`.
  void rect(const Rect& rect);
  /// Starts a new open path through `points` in order; fewer than two points give no path.
  void polyline(std::span<const Point> points);
  /// Starts a new path with the circle of `radius` around `centre`.
  void circle(Point centre, float radius);
  /// Fills the current path in `colour` and clears it.
  void fill(const Rgba& colour);
  /// Strokes the current path in `colour` and clears it.
  void stroke(const Rgba& colour, float width, Cap cap, Join join = Join::Miter);
  /// Fills `rect` in `colour` with the house corner radius min(0.3 · min(w, h), 4).
  void fill_rounded(const Rgba& colour, const Rect& rect);

 private:
  SurfacePtr surface_;
  ContextPtr cr_;
};

/// Fills `rect` with corner radius min(0.3 · min(w, h), 4).
void fill_rounded(const Pixels& target, const Rgba& colour, const Rect& rect, const Transform& transform);

}  // namespace orvane::core
