#include "artwork/display_window.h"

#include "artwork/cairo_owner.h"
#include "artwork/colour.h"
#include "artwork/paths.h"
#include "artwork/shadow.h"

namespace ostrel::art {
namespace {

// Glass visible between the bezel and the area the editor paints.
constexpr double GLASS_MARGIN = 2.0;

}  // namespace

void draw_display_window(const Canvas& canvas, const Box& window) {
  cairo_t* cr = canvas.cr();
  const Box bezel = window.grown(DISPLAY_BEZEL_REACH);
  const Box glass = window.grown(GLASS_MARGIN);

  // Step 1: the bezel, a moulded frame standing slightly proud of the panel.
  cast_shadow(cr, [&](cairo_t* c) { add_rounded_box(c, bezel, 4.0); cairo_fill(c); }, {0.0, 1.2, 1.4, shade(0.6)});
  Pattern body{cairo_pattern_create_linear(0, bezel.y, 0, bezel.bottom())};
  add_stop(body.get(), 0.0, rgb(30, 34, 40));
  add_stop(body.get(), 1.0, rgb(18, 21, 25));
  add_rounded_box(cr, bezel, 4.0);
  cairo_set_source(cr, body.get());
  cairo_fill(cr);
  Pattern rim{cairo_pattern_create_linear(0, bezel.y, 0, bezel.bottom())};
  add_stop(rim.get(), 0.0, light(0.22));
  add_stop(rim.get(), 0.3, light(0.04));
  add_stop(rim.get(), 1.0, shade(0.3));
  add_rounded_box(cr, bezel.grown(-0.4), 3.6);
  cairo_set_source(cr, rim.get());
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);

  // Step 2: the glass, edge to edge in the editor's ground colour.
  const Box sharp{canvas.snap(glass.x), canvas.snap(glass.y), canvas.snap(glass.right()) - canvas.snap(glass.x),
                  canvas.snap(glass.bottom()) - canvas.snap(glass.y)};
  cairo_rectangle(cr, sharp.x, sharp.y, sharp.w, sharp.h);
  set_source(cr, palette::LCD_GROUND);
  cairo_fill(cr);

  // Step 3: the bezel's shadow on the glass, kept to the outer part of the margin: the
  // editor's fill has soft edges at fractional scales, and must meet the plain ground there.
  const Box clear = window.grown(1.0);
  cairo_save(cr);
  cairo_rectangle(cr, sharp.x, sharp.y, sharp.w, sharp.h);
  cairo_rectangle(cr, clear.x, clear.y, clear.w, clear.h);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  auto frame = [&](cairo_t* c) {
    cairo_rectangle(c, bezel.x - 4, bezel.y - 4, bezel.w + 8, bezel.h + 8);
    cairo_rectangle(c, sharp.x, sharp.y, sharp.w, sharp.h);
    cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(c);
  };
  cast_shadow(cr, frame, {0.5, 0.8, 0.9, with_alpha(palette::LCD_DARK, 0.45)});
  cairo_restore(cr);
}

}  // namespace ostrel::art
