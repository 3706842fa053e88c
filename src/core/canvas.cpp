#include "core/canvas.h"

#include <algorithm>
#include <numbers>

#include "base/fatal.h"

namespace orvane::core {
namespace {

// Cairo has only cubic curves; a quadratic with control point c from p0 to p1 is the cubic
// with control points two thirds of the way from each end towards c.
void quad_to(cairo_t* cr, double x0, double y0, double cx, double cy, double x1, double y1) {
  // The start point must already be the path's current point, since Cairo takes the curve's start
  // from there. On one axis, from 0 to 3 with control 3, the cubic controls are 2 and 3.
  cairo_curve_to(cr, x0 + 2.0 / 3.0 * (cx - x0), y0 + 2.0 / 3.0 * (cy - y0), x1 + 2.0 / 3.0 * (cx - x1),
                 y1 + 2.0 / 3.0 * (cy - y1), x1, y1);
}

}  // namespace

Canvas::Canvas(const Pixels& target, const Transform& transform)
    : surface_(surface_over(target)), cr_(cairo_create(surface_.get())) {
  if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) base::fatal("Canvas: cairo could not draw into the target");
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, transform.sx, transform.ky, transform.kx, transform.sy, transform.tx, transform.ty);
  cairo_set_matrix(cr_.get(), &matrix);
  cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_fill_rule(cr_.get(), CAIRO_FILL_RULE_WINDING);
  cairo_set_line_join(cr_.get(), CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr_.get(), 4.0);
}

// The context goes first, so everything it drew is in the pixels once the surface lets go.
Canvas::~Canvas() {
  cr_.reset();
  cairo_surface_flush(surface_.get());
}

void Canvas::rounded_rect(const Rect& rect, float radius) {
  const double r = std::max(0.0f, std::min({radius, rect.w / 2.0f, rect.h / 2.0f}));
  const double x = rect.x;
  const double y = rect.y;
  const double right = rect.x + rect.w;
  const double bottom = rect.y + rect.h;
  cairo_new_path(cr_.get());
  cairo_move_to(cr_.get(), x + r, y);
  cairo_line_to(cr_.get(), right - r, y);
  quad_to(cr_.get(), right - r, y, right, y, right, y + r);
  cairo_line_to(cr_.get(), right, bottom - r);
  quad_to(cr_.get(), right, bottom - r, right, bottom, right - r, bottom);
  cairo_line_to(cr_.get(), x + r, bottom);
  quad_to(cr_.get(), x + r, bottom, x, bottom, x, bottom - r);
  cairo_line_to(cr_.get(), x, y + r);
  quad_to(cr_.get(), x, y + r, x, y, x + r, y);
  cairo_close_path(cr_.get());
}

void Canvas::rect(const Rect& rect) {
  cairo_new_path(cr_.get());
  cairo_rectangle(cr_.get(), rect.x, rect.y, rect.w, rect.h);
}

void Canvas::polyline(std::span<const Point> points) {
  cairo_new_path(cr_.get());
  if (points.size() < 2) return;
  cairo_move_to(cr_.get(), points[0].x, points[0].y);
  for (const Point& p : points.subspan(1)) cairo_line_to(cr_.get(), p.x, p.y);
}

void Canvas::circle(Point centre, float radius) {
  cairo_new_path(cr_.get());
  cairo_arc(cr_.get(), centre.x, centre.y, radius, 0.0, 2.0 * std::numbers::pi);
  cairo_close_path(cr_.get());
}

void Canvas::fill(const Rgba& colour) {
  cairo_set_source_rgba(cr_.get(), colour.r, colour.g, colour.b, colour.a);
  cairo_fill(cr_.get());
}

void Canvas::stroke(const Rgba& colour, float width, Cap cap, Join join) {
  cairo_set_source_rgba(cr_.get(), colour.r, colour.g, colour.b, colour.a);
  cairo_set_line_width(cr_.get(), width);
  cairo_set_line_cap(cr_.get(), cap == Cap::Round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_.get(), join == Join::Round ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
  cairo_stroke(cr_.get());
}

void Canvas::fill_rounded(const Rgba& colour, const Rect& rect) {
  // A 20 by 10 rectangle gets radius 3; at 40 by 20 the 6 is capped to 4.
  rounded_rect(rect, std::min(0.3f * std::min(rect.w, rect.h), 4.0f));
  fill(colour);
}

void fill_rounded(const Pixels& target, const Rgba& colour, const Rect& rect, const Transform& transform) {
  // The temporary canvas is destroyed at the end of this statement, so the pixels are complete on
  // return.
  Canvas(target, transform).fill_rounded(colour, rect);
}

}  // namespace orvane::core
