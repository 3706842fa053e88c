#pragma once
// Colours as Cairo takes them, and the few operations the drawings need to derive one
// shade from another.

#include <cairo.h>

#include <cstdint>

namespace ostrel::art {

/// A straight (not premultiplied) colour with components 0..1.
struct Rgba {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
  double a = 1.0;
};

/// An opaque colour from 8-bit components.
constexpr Rgba rgb(uint8_t r, uint8_t g, uint8_t b) { return {r / 255.0, g / 255.0, b / 255.0, 1.0}; }

/// The same colour at another opacity.
constexpr Rgba with_alpha(Rgba c, double a) { return {c.r, c.g, c.b, a}; }

/// The colour a fraction t of the way from `from` to `to`, opacity included.
constexpr Rgba mix(Rgba from, Rgba to, double t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

/// Black or white at an opacity: the shadows and highlights laid over other colours.
constexpr Rgba shade(double alpha) { return {0.0, 0.0, 0.0, alpha}; }
constexpr Rgba light(double alpha) { return {1.0, 1.0, 1.0, alpha}; }

/// Makes `c` the context's source.
inline void set_source(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

/// Adds a colour stop at `offset` to a gradient.
inline void add_stop(cairo_pattern_t* p, double offset, Rgba c) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

/// The panel and its printing, shared by every picture so that sprites sit on the faceplate.
namespace palette {
inline constexpr Rgba PANEL_TOP = rgb(60, 69, 82);
inline constexpr Rgba PANEL_BOTTOM = rgb(40, 47, 57);
inline constexpr Rgba INK = rgb(228, 232, 236);
inline constexpr Rgba INK_DIM = rgb(168, 177, 189);
inline constexpr Rgba ORANGE = rgb(246, 142, 46);
inline constexpr Rgba RED = rgb(236, 58, 42);
/// The liquid-crystal window: the editor fills its area with the ground and draws its
/// curve in darker shades of the same green, the darkest but one shading the glass here.
inline constexpr Rgba LCD_GROUND = rgb(169, 184, 114);
inline constexpr Rgba LCD_DARK = rgb(60, 71, 44);
}  // namespace palette

}  // namespace ostrel::art
