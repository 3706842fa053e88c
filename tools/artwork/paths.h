#pragma once
// The outlines the drawings are built from, added to a context's current path.

#include <cairo.h>

#include <algorithm>
#include <numbers>

#include "artwork/geometry.h"

namespace ostrel::art {

/// A full circle as its own sub-path.
inline void add_circle(cairo_t* cr, Point c, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, c.x, c.y, r, 0.0, 2.0 * std::numbers::pi);
  cairo_close_path(cr);
}

/// A rectangle with circular corners of radius `r` (at most half the shorter side).
inline void add_rounded_box(cairo_t* cr, const Box& b, double r) {
  r = std::clamp(r, 0.0, std::min(b.w, b.h) / 2);
  constexpr double q = std::numbers::pi / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, b.right() - r, b.y + r, r, -q, 0.0);
  cairo_arc(cr, b.right() - r, b.bottom() - r, r, 0.0, q);
  cairo_arc(cr, b.x + r, b.bottom() - r, r, q, 2 * q);
  cairo_arc(cr, b.x + r, b.y + r, r, 2 * q, 3 * q);
  cairo_close_path(cr);
}

/// A straight segment from `a` to `b` as its own sub-path, for stroking.
inline void add_segment(cairo_t* cr, Point a, Point b) {
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
}

}  // namespace ostrel::art
