/*
 * Paints the button from back to front on a canvas of 30 logical units a side: collar, key cap,
 * then lamp. Each part casts its shadow first and covers it with gradient fills, and the collar
 * and key end with a thin stroked edge. The lit and unlit pictures differ only in the lamp, so
 * swapping them leaves the rest of the button still.
 */
#include "artwork/button.h"

#include "artwork/cairo_owner.h"
#include "artwork/paths.h"
#include "artwork/shadow.h"

namespace ostrel::art {
namespace {

// Position, then size. All three share the centre line x = 15: the lamp runs from 9.5 to 20.5.
constexpr Box COLLAR{4.0, 4.0, 22.0, 22.0};
constexpr Box KEY{6.0, 6.0, 18.0, 18.0};
constexpr Box LAMP{9.5, 9.0, 11.0, 3.0};

void fill_vertical(cairo_t* cr, const Box& b, double radius, Rgba top, Rgba bottom) {
  Pattern g{cairo_pattern_create_linear(0, b.y, 0, b.bottom())};
  add_stop(g.get(), 0.0, top);
  add_stop(g.get(), 1.0, bottom);
  add_rounded_box(cr, b, radius);
  // The context keeps its own reference to the pattern, so `g` may be released on return.
  cairo_set_source(cr, g.get());
  cairo_fill(cr);
}

// The collar the key sits in: a shallow dark well with a lit lower lip.
void draw_collar(cairo_t* cr) {
  cast_shadow(cr, [](cairo_t* c) { add_rounded_box(c, COLLAR, 3.5); cairo_fill(c); }, {0.0, 1.3, 1.1, shade(0.65)});
  fill_vertical(cr, COLLAR, 3.5, rgb(20, 23, 28), rgb(36, 40, 47));
  // Inset by half the 0.8 line width, so the stroke's outer edge falls exactly on the collar's;
  // the radius shrinks by the same 0.4.
  add_rounded_box(cr, COLLAR.grown(-0.4), 3.1);
  Pattern lip{cairo_pattern_create_linear(0, COLLAR.y, 0, COLLAR.bottom())};
  add_stop(lip.get(), 0.0, shade(0.4));
  add_stop(lip.get(), 0.6, light(0.0));
  add_stop(lip.get(), 1.0, light(0.16));
  cairo_set_source(cr, lip.get());
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// The key cap: raised, its top catching the light.
void draw_key(cairo_t* cr) {
  cast_shadow(cr, [](cairo_t* c) { add_rounded_box(c, KEY, 2.4); cairo_fill(c); }, {0.0, 1.0, 0.8, shade(0.8)});
  fill_vertical(cr, KEY, 2.4, rgb(98, 105, 116), rgb(56, 61, 69));
  fill_vertical(cr, KEY.grown(-1.3), 1.6, rgb(80, 86, 96), rgb(66, 71, 80));
  add_rounded_box(cr, KEY.grown(-0.4), 2.0);
  Pattern edge{cairo_pattern_create_linear(0, KEY.y, 0, KEY.bottom())};
  add_stop(edge.get(), 0.0, light(0.35));
  add_stop(edge.get(), 0.5, light(0.05));
  add_stop(edge.get(), 1.0, shade(0.25));
  cairo_set_source(cr, edge.get());
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// The lamp: a glass bar, dark red at rest; lit, it glows onto the key around it.
void draw_lamp(cairo_t* cr, bool lit) {
  auto bar = [](cairo_t* c) { add_rounded_box(c, LAMP, 1.2); cairo_fill(c); };
  if (lit) {
    cairo_save(cr);
    // The clip keeps the glow on the key and off the collar; cairo_restore lifts it again.
    add_rounded_box(cr, KEY, 2.4);
    cairo_clip(cr);
    cast_shadow(cr, bar, {0.0, 0.0, 1.8, with_alpha(rgb(255, 70, 40), 0.75)});
    cairo_restore(cr);
    fill_vertical(cr, LAMP, 1.2, rgb(255, 128, 98), rgb(230, 40, 26));
    fill_vertical(cr, LAMP.grown(-0.7), 0.6, rgb(255, 214, 196), rgb(255, 120, 90));
  } else {
    cast_shadow(cr, bar, {0.0, -0.3, 0.4, shade(0.6)});
    fill_vertical(cr, LAMP, 1.2, rgb(58, 20, 20), rgb(96, 30, 26));
    // Starts and stops one corner radius (1.2) from the ends, so the glint stays on the straight
    // part.
    add_segment(cr, {LAMP.x + 1.2, LAMP.y + 0.6}, {LAMP.right() - 1.2, LAMP.y + 0.6});
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
  }
}

}  // namespace

void draw_button(const Canvas& canvas, bool lit) {
  cairo_t* cr = canvas.cr();
  draw_collar(cr);
  draw_key(cr);
  draw_lamp(cr, lit);
}

}  // namespace ostrel::art
