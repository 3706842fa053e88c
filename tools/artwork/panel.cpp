#include "artwork/panel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "artwork/cairo_owner.h"
#include "artwork/colour.h"
#include "artwork/paths.h"
#include "artwork/shadow.h"

namespace ostrel::art {
namespace {

// The same streaks at every density and on every run: the generator's output is part of
// the build and must not change unless the drawing does.
constexpr uint32_t BRUSH_SEED = 0x05719E1;
constexpr int BRUSH_STREAKS = 2200;

// A uniform draw from [lo, hi) that depends only on the engine's specified output.
double uniform(std::mt19937& rng, double lo, double hi) { return lo + (hi - lo) * (rng() / 4294967296.0); }

void draw_brushing(cairo_t* cr, Extent size) {
  std::mt19937 rng(BRUSH_SEED);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < BRUSH_STREAKS; ++i) {
    const double y = uniform(rng, 0.0, size.h);
    const double x = uniform(rng, -100.0, size.w);
    const double length = uniform(rng, 20.0, 240.0);
    const double alpha = uniform(rng, 0.01, 0.026);
    const bool bright = rng() % 2 == 0;
    cairo_set_source_rgba(cr, bright ? 1 : 0, bright ? 1 : 0, bright ? 1 : 0, alpha);
    cairo_set_line_width(cr, uniform(rng, 0.35, 0.8));
    add_segment(cr, {x, y}, {x + length, y});
    cairo_stroke(cr);
  }
}

}  // namespace

void draw_panel_ground(const Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const Extent size = canvas.size();

  // Step 1: the anodised colour, lighter towards the top where the light comes from.
  Pattern ground{cairo_pattern_create_linear(0, 0, 0, size.h)};
  add_stop(ground.get(), 0.0, palette::PANEL_TOP);
  add_stop(ground.get(), 1.0, palette::PANEL_BOTTOM);
  cairo_rectangle(cr, 0, 0, size.w, size.h);
  cairo_set_source(cr, ground.get());
  cairo_fill(cr);

  // Step 2: the brushed grain, then a faint fall-off towards both ends.
  draw_brushing(cr, size);
  Pattern ends{cairo_pattern_create_linear(0, 0, size.w, 0)};
  add_stop(ends.get(), 0.0, shade(0.16));
  add_stop(ends.get(), 0.12, shade(0.0));
  add_stop(ends.get(), 0.88, shade(0.0));
  add_stop(ends.get(), 1.0, shade(0.16));
  cairo_rectangle(cr, 0, 0, size.w, size.h);
  cairo_set_source(cr, ends.get());
  cairo_fill(cr);

  // Step 3: the bevelled edge: lit along the top and left, in shade along the bottom and right.
  const double px = canvas.pixel();
  const double edge = std::max(1.0, std::floor(canvas.density())) * px;
  struct Edge {
    double x, y, w, h;
    Rgba colour;
  };
  const Edge edges[] = {
      {0, 0, size.w, edge, light(0.16)},           {0, 0, edge, size.h, light(0.08)},
      {0, size.h - edge, size.w, edge, shade(0.5)}, {size.w - edge, 0, edge, size.h, shade(0.35)},
      {0, edge, size.w, edge, light(0.05)},         {0, size.h - 2 * edge, size.w, edge, shade(0.18)},
  };
  for (const Edge& e : edges) {
    cairo_rectangle(cr, e.x, e.y, e.w, e.h);
    set_source(cr, e.colour);
    cairo_fill(cr);
  }
}

void draw_rule(const Canvas& canvas, double x, double top, double bottom) {
  cairo_t* cr = canvas.cr();
  // One device pixel of groove and one of lit edge beside it, sharp at every density.
  const double w = std::max(1.0, std::floor(canvas.density())) * canvas.pixel();
  const double left = canvas.snap(x - w / 2);
  Pattern fade{cairo_pattern_create_linear(0, top, 0, bottom)};
  add_stop(fade.get(), 0.0, shade(0.0));
  add_stop(fade.get(), 0.08, shade(0.55));
  add_stop(fade.get(), 0.92, shade(0.55));
  add_stop(fade.get(), 1.0, shade(0.0));
  cairo_rectangle(cr, left, top, w, bottom - top);
  cairo_set_source(cr, fade.get());
  cairo_fill(cr);
  Pattern glint{cairo_pattern_create_linear(0, top, 0, bottom)};
  add_stop(glint.get(), 0.0, light(0.0));
  add_stop(glint.get(), 0.08, light(0.09));
  add_stop(glint.get(), 0.92, light(0.09));
  add_stop(glint.get(), 1.0, light(0.0));
  cairo_rectangle(cr, left + w, top, w, bottom - top);
  cairo_set_source(cr, glint.get());
  cairo_fill(cr);
}

void draw_screw(const Canvas& canvas, Point at, double degrees) {
  cairo_t* cr = canvas.cr();
  constexpr double R_HEAD = 4.6;
  // The countersink the head sits in, then the domed head itself.
  add_circle(cr, at, R_HEAD + 0.9);
  Pattern sink{cairo_pattern_create_linear(at.x, at.y - R_HEAD, at.x, at.y + R_HEAD)};
  add_stop(sink.get(), 0.0, shade(0.45));
  add_stop(sink.get(), 1.0, light(0.12));
  cairo_set_source(cr, sink.get());
  cairo_fill(cr);
  cast_shadow(cr, [&](cairo_t* c) { add_circle(c, at, R_HEAD); cairo_fill(c); }, {0.0, 0.6, 0.6, shade(0.6)});
  Pattern dome{cairo_pattern_create_radial(at.x - 1.6, at.y - 1.9, 0.3, at.x, at.y, R_HEAD)};
  add_stop(dome.get(), 0.0, rgb(214, 219, 226));
  add_stop(dome.get(), 0.55, rgb(136, 142, 152));
  add_stop(dome.get(), 1.0, rgb(70, 75, 84));
  add_circle(cr, at, R_HEAD);
  cairo_set_source(cr, dome.get());
  cairo_fill(cr);

  // The cross: dark slots whose lower walls catch a little light.
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  cairo_rotate(cr, radians(degrees));
  for (int arm = 0; arm < 2; ++arm) {
    cairo_save(cr);
    cairo_rotate(cr, arm * std::numbers::pi / 2);
    add_rounded_box(cr, {-3.1, -0.6, 6.2, 1.2}, 0.5);
    set_source(cr, rgb(24, 26, 30));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  add_circle(cr, at, 1.0);
  set_source(cr, rgb(16, 17, 20));
  cairo_fill(cr);
}

}  // namespace ostrel::art
