#include "artwork/knob.h"

#include <cmath>

#include "artwork/cairo_owner.h"
#include "artwork/lighting.h"
#include "artwork/paths.h"
#include "artwork/shadow.h"

namespace ostrel::art {
namespace {

constexpr Point CENTRE{KNOB_SIDE / 2, KNOB_SIDE / 2};
constexpr int RIDGES = static_cast<int>(360.0 / KNOB_CYCLE_DEGREES);
constexpr double R_CREST = 23.4;
constexpr double R_VALLEY = 22.5;
constexpr double R_BAND_INNER = 18.9;
constexpr double R_CAP = 18.2;
// The knurled band is a cone falling away from the cap; its flutes' walls lean sideways.
constexpr double BAND_SLOPE_DEGREES = 50.0;
constexpr double FLUTE_LEAN_DEGREES = 40.0;
constexpr int SLICES_PER_WALL = 3;

const Finish BAND{rgb(104, 110, 122), 0.28, 0.85, 0.6, 16.0};
const Finish CAP{rgb(58, 62, 70), 0.55, 0.45, 0.0, 1.0};

// Outward normal of a flute wall at `degrees`; `lean` -1 for the wall facing
// anticlockwise, +1 for the one facing clockwise.
Vec3 flute_normal(double degrees, double lean) {
  const double a = radians(degrees);
  const Vec3 outward{std::sin(a), -std::cos(a), 0.0};
  const Vec3 clockwise{std::cos(a), std::sin(a), 0.0};
  const double slope = radians(BAND_SLOPE_DEGREES);
  const double tilt = radians(FLUTE_LEAN_DEGREES);
  return normalised(outward * (std::sin(slope) * std::cos(tilt)) + Vec3{0, 0, std::cos(slope) * std::cos(tilt)} +
                    clockwise * (lean * std::sin(tilt)));
}

void corner(cairo_pattern_t* mesh, int index, Rgba c) {
  cairo_mesh_pattern_set_corner_color_rgba(mesh, index, c.r, c.g, c.b, c.a);
}

// The radius of the band's outline: straight flanks from each valley to the next crest.
double outline_radius(double degrees, double phase) {
  const double pitch = KNOB_CYCLE_DEGREES;
  double t = std::fmod(degrees - phase, pitch) / pitch;
  if (t < 0) t += 1.0;
  const double towards_crest = t < 0.5 ? t * 2 : (1 - t) * 2;
  return R_VALLEY + (R_CREST - R_VALLEY) * towards_crest;
}

// The knurled band: one smoothly shaded patch per slice of a flute wall. Cairo does not
// anti-alias a mesh's own edges, so the patches overreach and the outline path cuts them.
void draw_band(cairo_t* cr, double phase) {
  Pattern mesh{cairo_pattern_create_mesh()};
  const double slice = KNOB_CYCLE_DEGREES / 2 / SLICES_PER_WALL;
  const double inner = R_BAND_INNER - 0.8;
  const double outer = R_CREST + 0.8;
  for (int ridge = 0; ridge < RIDGES; ++ridge) {
    for (int wall = 0; wall < 2; ++wall) {
      const double lean = wall == 0 ? -1.0 : 1.0;
      for (int s = 0; s < SLICES_PER_WALL; ++s) {
        const double a0 = phase + ridge * KNOB_CYCLE_DEGREES + (wall * SLICES_PER_WALL + s) * slice;
        const double a1 = a0 + slice;
        const Rgba c0 = lit(BAND, flute_normal(a0, lean));
        const Rgba c1 = lit(BAND, flute_normal(a1, lean));
        // Deep in the flutes, next to the cap, less light reaches.
        const Rgba d0 = mix(c0, rgb(20, 22, 26), 0.35);
        const Rgba d1 = mix(c1, rgb(20, 22, 26), 0.35);
        const Point p[] = {polar(CENTRE, inner, a0), polar(CENTRE, outer, a0), polar(CENTRE, outer, a1),
                           polar(CENTRE, inner, a1)};
        cairo_mesh_pattern_begin_patch(mesh.get());
        cairo_mesh_pattern_move_to(mesh.get(), p[0].x, p[0].y);
        for (int i = 1; i < 4; ++i) cairo_mesh_pattern_line_to(mesh.get(), p[i].x, p[i].y);
        corner(mesh.get(), 0, d0);
        corner(mesh.get(), 1, c0);
        corner(mesh.get(), 2, c1);
        corner(mesh.get(), 3, d1);
        cairo_mesh_pattern_end_patch(mesh.get());
      }
    }
  }
  // The outline follows the ridges, so the silhouette turns with them too.
  constexpr int STEPS = RIDGES * 2;
  for (int i = 0; i < STEPS; ++i) {
    const double a = phase + i * KNOB_CYCLE_DEGREES / 2;
    const Point p = polar(CENTRE, outline_radius(a, phase), a);
    if (i == 0) {
      cairo_move_to(cr, p.x, p.y);
    } else {
      cairo_line_to(cr, p.x, p.y);
    }
  }
  cairo_close_path(cr);
  cairo_set_source(cr, mesh.get());
  cairo_fill_preserve(cr);

  // The body as a whole is lit too: its near side bright, its far side in its own shade.
  const Point near = polar(CENTRE, R_CREST, light_azimuth());
  const Point far = polar(CENTRE, R_CREST, light_azimuth() + 180.0);
  Pattern form{cairo_pattern_create_linear(near.x, near.y, far.x, far.y)};
  add_stop(form.get(), 0.0, light(0.16));
  add_stop(form.get(), 0.45, light(0.0));
  add_stop(form.get(), 1.0, shade(0.3));
  cairo_set_source(cr, form.get());
  cairo_fill(cr);
}

// The cap, satin metal turned on a lathe, sunk in a dark groove inside the band; its
// sheen stays with the light whatever the frame.
void draw_cap(cairo_t* cr) {
  cairo_set_source_rgba(cr, 0.04, 0.045, 0.05, 0.85);
  add_circle(cr, CENTRE, R_BAND_INNER);
  cairo_fill(cr);

  Pattern mesh{cairo_pattern_create_mesh()};
  auto sheen = [](double degrees) {
    // Turned metal shines along the line through the centre towards the light.
    const double c = std::cos(radians(degrees - light_azimuth()));
    const double near_side = std::pow(std::fmax(0.0, c), 6.0);
    const double far_side = 0.45 * std::pow(std::fmax(0.0, -c), 6.0);
    return mix(lit(CAP, {0, 0, 1}), rgb(150, 156, 166), 0.55 * (near_side + far_side));
  };
  constexpr int SECTORS = 72;
  for (int i = 0; i < SECTORS; ++i) {
    const double a0 = i * 360.0 / SECTORS;
    const double a1 = a0 + 360.0 / SECTORS;
    const Rgba c0 = sheen(a0);
    const Rgba c1 = sheen(a1);
    const Point p0 = polar(CENTRE, R_CAP + 0.8, a0);
    const Point p1 = polar(CENTRE, R_CAP + 0.8, a1);
    cairo_mesh_pattern_begin_patch(mesh.get());
    cairo_mesh_pattern_move_to(mesh.get(), CENTRE.x, CENTRE.y);
    cairo_mesh_pattern_line_to(mesh.get(), p0.x, p0.y);
    cairo_mesh_pattern_line_to(mesh.get(), p1.x, p1.y);
    cairo_mesh_pattern_line_to(mesh.get(), CENTRE.x, CENTRE.y);
    const Rgba middle = mix(c0, c1, 0.5);
    corner(mesh.get(), 0, middle);
    corner(mesh.get(), 1, c0);
    corner(mesh.get(), 2, c1);
    corner(mesh.get(), 3, middle);
    cairo_mesh_pattern_end_patch(mesh.get());
  }
  add_circle(cr, CENTRE, R_CAP);
  cairo_set_source(cr, mesh.get());
  cairo_fill(cr);

  // A slight dish towards the rim, then the rim's edge catching the light.
  Pattern dish{cairo_pattern_create_radial(CENTRE.x, CENTRE.y, R_CAP * 0.55, CENTRE.x, CENTRE.y, R_CAP)};
  add_stop(dish.get(), 0.0, shade(0.0));
  add_stop(dish.get(), 1.0, shade(0.22));
  add_circle(cr, CENTRE, R_CAP);
  cairo_set_source(cr, dish.get());
  cairo_fill(cr);

  const Point lit_side = polar(CENTRE, R_CAP, light_azimuth());
  const Point dark_side = polar(CENTRE, R_CAP, light_azimuth() + 180.0);
  Pattern rim{cairo_pattern_create_linear(lit_side.x, lit_side.y, dark_side.x, dark_side.y)};
  add_stop(rim.get(), 0.0, light(0.45));
  add_stop(rim.get(), 0.5, light(0.06));
  add_stop(rim.get(), 1.0, shade(0.35));
  add_circle(cr, CENTRE, R_CAP - 0.45);
  cairo_set_line_width(cr, 0.9);
  cairo_set_source(cr, rim.get());
  cairo_stroke(cr);
}

}  // namespace

void draw_knob_body(const Canvas& canvas, int frame) {
  cairo_t* cr = canvas.cr();
  const double phase = (frame - 1) * KNOB_CYCLE_DEGREES / KNOB_FRAMES;
  auto silhouette = [](cairo_t* c) {
    add_circle(c, CENTRE, R_CREST - 0.3);
    cairo_fill(c);
  };
  // Step 1: a wide soft shadow and a tight one where the body meets the panel.
  cast_shadow(cr, silhouette, {0.0, 2.6, 2.4, shade(0.6)});
  cast_shadow(cr, silhouette, {0.0, 0.8, 0.8, shade(0.55)});
  // Step 2: the ridges, turned for this frame; step 3: the cap, the same in every frame.
  draw_band(cr, phase);
  draw_cap(cr);
}

void draw_knob_pointer(const Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const Point from = polar(CENTRE, 6.5, 0.0);
  const Point to = polar(CENTRE, 15.5, 0.0);
  auto stroke = [&](cairo_t* c) {
    add_segment(c, from, to);
    cairo_set_line_width(c, 2.4);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(c);
  };
  // A halo rather than an offset shadow: the editor turns this layer, and an offset would turn with it.
  cast_shadow(cr, stroke, {0.0, 0.0, 0.9, shade(0.8)});
  set_source(cr, palette::RED);
  stroke(cr);
  add_segment(cr, polar(CENTRE, 7.2, 0.0), polar(CENTRE, 14.8, 0.0));
  cairo_set_line_width(cr, 0.7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  set_source(cr, rgb(255, 150, 126));
  cairo_stroke(cr);
}

}  // namespace ostrel::art
