/*
 * Paints a lever switch in one of three positions, from the panel upwards: washer, hex nut,
 * bushing, then the lever. Each part covers the middle of the one before, so the order of the
 * calls matters. All parts share one centre and fixed radii, and their gradients and shadows agree
 * on a light from the upper left. Only the last step depends on the position: a bat thrown up or
 * down, or just its ball seen end on.
 */
#include "artwork/lever_switch.h"

#include <cmath>

#include "artwork/cairo_owner.h"
#include "artwork/lighting.h"
#include "artwork/paths.h"
#include "artwork/shadow.h"

namespace ostrel::art {
namespace {

constexpr Point CENTRE{SWITCH_SIDE / 2, SWITCH_SIDE / 2};
constexpr double R_WASHER = 12.4;
constexpr double R_NUT = 10.0;
constexpr double R_NUT_FACE = 8.0;
constexpr double R_BUSHING = 5.6;
constexpr double R_HOLE = 3.6;
constexpr double LEVER_LENGTH = 14.0;
constexpr double R_BALL = 3.6;
constexpr double HALF_WIDTH_BASE = 1.7;
constexpr double HALF_WIDTH_TIP = 2.4;
// How far a point of the lever's shadow falls from it, per unit of the point's height.
constexpr Point SHADOW_PER_HEIGHT{0.16, 0.22};

const Finish NUT{rgb(150, 156, 166), 0.35, 0.65, 0.5, 30.0};


void draw_washer(cairo_t* cr) {
  cast_shadow(cr, [](cairo_t* c) { add_circle(c, CENTRE, R_WASHER); cairo_fill(c); }, {0.0, 1.2, 1.2, shade(0.6)});
  // The axis leans from upper left to lower right, which puts the bright end towards the light.
  Pattern g{cairo_pattern_create_linear(CENTRE.x - 6, CENTRE.y - R_WASHER, CENTRE.x + 6, CENTRE.y + R_WASHER)};
  add_stop(g.get(), 0.0, rgb(84, 90, 100));
  add_stop(g.get(), 1.0, rgb(30, 33, 39));
  add_circle(cr, CENTRE, R_WASHER);
  cairo_set_source(cr, g.get());
  cairo_fill(cr);
  // A flat disc covers all but the outer 1.4 units, leaving the gradient visible as a bevelled
  // edge.
  add_circle(cr, CENTRE, R_WASHER - 1.4);
  set_source(cr, rgb(44, 48, 55));
  cairo_fill(cr);
}

// A hex nut seen from above: a flat top face ringed by six chamfers, each shaded by its slope.
void draw_nut(cairo_t* cr) {
  auto hexagon = [](cairo_t* c, double r) {
    for (int k = 0; k < 6; ++k) {
      // Corners at 30, 90 and so on up to 330 degrees put a flat side straight up, in line with
      // the chamfers drawn below.
      const Point p = polar(CENTRE, r, 30.0 + 60.0 * k);
      k == 0 ? cairo_move_to(c, p.x, p.y) : cairo_line_to(c, p.x, p.y);
    }
    cairo_close_path(c);
  };
  cast_shadow(cr, [&](cairo_t* c) { hexagon(c, R_NUT); cairo_fill(c); }, {0.0, 0.8, 0.7, shade(0.7)});
  for (int k = 0; k < 6; ++k) {
    const double a = radians(60.0 * k);
    // Because y grows downwards, chamfer 0 gets (0, -0.8, 0.6): leaning towards the top of the
    // picture and partly facing the viewer.
    const Vec3 n = normalised({std::sin(a) * 0.8, -std::cos(a) * 0.8, 0.6});
    const Rgba c = lit(NUT, n);
    // Two outer corners, then the inner two in reverse, so the outline goes round the chamfer
    // without crossing itself.
    const Point p[] = {polar(CENTRE, R_NUT, 60.0 * k - 30.0), polar(CENTRE, R_NUT, 60.0 * k + 30.0),
                       polar(CENTRE, R_NUT_FACE, 60.0 * k + 30.0), polar(CENTRE, R_NUT_FACE, 60.0 * k - 30.0)};
    cairo_move_to(cr, p[0].x, p[0].y);
    for (int i = 1; i < 4; ++i) cairo_line_to(cr, p[i].x, p[i].y);
    cairo_close_path(cr);
    set_source(cr, c);
    // The path is kept because the stroke below runs along the same outline in the same colour.
    cairo_fill_preserve(cr);
    // Hairline seams between the chamfers hide the conflation of neighbouring anti-aliased edges.
    cairo_set_line_width(cr, 0.25);
    cairo_stroke(cr);
  }
  hexagon(cr, R_NUT_FACE);
  Pattern face{cairo_pattern_create_linear(CENTRE.x - 5, CENTRE.y - R_NUT_FACE, CENTRE.x + 5, CENTRE.y + R_NUT_FACE)};
  add_stop(face.get(), 0.0, rgb(170, 176, 186));
  add_stop(face.get(), 1.0, rgb(104, 110, 120));
  cairo_set_source(cr, face.get());
  cairo_fill(cr);
}

void draw_bushing(cairo_t* cr) {
  Pattern g{cairo_pattern_create_linear(CENTRE.x - 3, CENTRE.y - R_BUSHING, CENTRE.x + 3, CENTRE.y + R_BUSHING)};
  add_stop(g.get(), 0.0, rgb(214, 219, 226));
  add_stop(g.get(), 1.0, rgb(92, 97, 106));
  add_circle(cr, CENTRE, R_BUSHING);
  cairo_set_source(cr, g.get());
  cairo_fill(cr);
  // The dark line covers radii 4.9 to 5.3, just inside the bushing's edge.
  add_circle(cr, CENTRE, R_BUSHING - 0.5);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_set_line_width(cr, 0.4);
  cairo_stroke(cr);
  // The darkest spot sits 0.8 below the centre, so the hole's upper wall fades sooner to the
  // lighter rim colour.
  Pattern hole{cairo_pattern_create_radial(CENTRE.x, CENTRE.y + 0.8, 0.5, CENTRE.x, CENTRE.y, R_HOLE)};
  add_stop(hole.get(), 0.0, rgb(8, 9, 11));
  add_stop(hole.get(), 1.0, rgb(30, 32, 36));
  add_circle(cr, CENTRE, R_HOLE);
  cairo_set_source(cr, hole.get());
  cairo_fill(cr);
}

// The chrome ball on the end of the bat, lit from the upper left.
void draw_ball(cairo_t* cr, Point at, double r) {
  // The highlight lies about 0.6 of the radius from the centre. It must stay inside the outer
  // circle, or the gradient would spread as a cone and not cover the whole ball.
  Pattern g{cairo_pattern_create_radial(at.x - 0.4 * r, at.y - 0.45 * r, 0.1, at.x, at.y, r)};
  add_stop(g.get(), 0.0, rgb(255, 255, 255));
  add_stop(g.get(), 0.35, rgb(206, 211, 218));
  add_stop(g.get(), 0.8, rgb(104, 109, 118));
  add_stop(g.get(), 1.0, rgb(60, 64, 72));
  add_circle(cr, at, r);
  cairo_set_source(cr, g.get());
  cairo_fill(cr);
}

// A straight bat from the bushing to its ball, thrown `direction` (-1 up, +1 down).
void draw_bat(cairo_t* cr, double direction) {
  const Point tip{CENTRE.x, CENTRE.y + direction * LEVER_LENGTH};
  // The tip stands well clear of the panel, the root hardly: the shadow fans out.
  const double tip_height = 10.0;
  // At height 10 the shadow of the tip falls 1.6 to the right and 2.2 down.
  const Point tip_shadow{tip.x + SHADOW_PER_HEIGHT.x * tip_height, tip.y + SHADOW_PER_HEIGHT.y * tip_height};
  auto shadow = [&](cairo_t* c) {
    cairo_move_to(c, CENTRE.x - HALF_WIDTH_BASE, CENTRE.y);
    cairo_line_to(c, CENTRE.x + HALF_WIDTH_BASE, CENTRE.y);
    cairo_line_to(c, tip_shadow.x + HALF_WIDTH_TIP, tip_shadow.y);
    cairo_line_to(c, tip_shadow.x - HALF_WIDTH_TIP, tip_shadow.y);
    cairo_close_path(c);
    add_circle(c, tip_shadow, R_BALL);
    cairo_fill(c);
  };
  // No offset is given here because the shape already carries it: its root stays at the centre and
  // only its tip is displaced.
  cast_shadow(cr, shadow, {0.0, 0.0, 0.9, shade(0.55)});

  // The gradient spans the tip's full width of 4.8. The narrower root shows only its middle part,
  // from about 0.15 to 0.85, and so misses the darkest edges.
  Pattern chrome{cairo_pattern_create_linear(CENTRE.x - HALF_WIDTH_TIP, 0, CENTRE.x + HALF_WIDTH_TIP, 0)};
  add_stop(chrome.get(), 0.0, rgb(70, 74, 82));
  add_stop(chrome.get(), 0.28, rgb(236, 239, 243));
  add_stop(chrome.get(), 0.5, rgb(176, 181, 189));
  add_stop(chrome.get(), 0.85, rgb(84, 89, 98));
  add_stop(chrome.get(), 1.0, rgb(52, 56, 63));
  cairo_move_to(cr, CENTRE.x - HALF_WIDTH_BASE, CENTRE.y);
  cairo_line_to(cr, CENTRE.x + HALF_WIDTH_BASE, CENTRE.y);
  cairo_line_to(cr, tip.x + HALF_WIDTH_TIP, tip.y);
  cairo_line_to(cr, tip.x - HALF_WIDTH_TIP, tip.y);
  cairo_close_path(cr);
  cairo_set_source(cr, chrome.get());
  cairo_fill(cr);
  // Drawn last so that the ball hides the bat's square end.
  draw_ball(cr, tip, R_BALL);
}

// In the middle the bat points at the viewer: only its ball shows, high above the panel.
void draw_bat_end_on(cairo_t* cr) {
  const double height = 12.5;
  cast_shadow(cr, [](cairo_t* c) { add_circle(c, CENTRE, R_BALL + 0.2); cairo_fill(c); },
              {SHADOW_PER_HEIGHT.x * height, SHADOW_PER_HEIGHT.y * height, 1.4, shade(0.5)});
  // Nearer the viewer, the ball is drawn at radius 4.0 instead of 3.6, which also covers the
  // bushing's hole completely.
  draw_ball(cr, CENTRE, R_BALL + 0.4);
}

}  // namespace

void draw_lever_switch(const Canvas& canvas, Throw at) {
  cairo_t* cr = canvas.cr();
  draw_washer(cr);
  draw_nut(cr);
  draw_bushing(cr);
  switch (at) {
    case Throw::Down: draw_bat(cr, 1.0); break;
    case Throw::Centre: draw_bat_end_on(cr); break;
    case Throw::Up: draw_bat(cr, -1.0); break;
  }
}

}  // namespace ostrel::art
