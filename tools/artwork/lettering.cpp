#include "artwork/lettering.h"

#include <cctype>
#include <vector>

namespace ostrel::art {

// Walks the letters, calling each(glyph, size, x) with the pen position of every glyph,
// and returns the run's width. Small capitals are set as capitals at a smaller size; at
// about four fifths their strokes stay close in weight to the full-size letters beside them.
template <typename Each>
double Lettering::lay_out(cairo_t* cr, std::string_view text, const TextStyle& style, Each&& each) const {
  cairo_save(cr);
  cairo_set_font_face(cr, typeface_.face());
  double x = 0.0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    double size = style.size;
    if (std::islower(static_cast<unsigned char>(c)) && style.small_caps < 1.0) {
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      size *= style.small_caps;
    }
    cairo_glyph_t glyph{typeface_.glyph(static_cast<unsigned char>(c)), 0.0, 0.0};
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_glyph_extents(cr, &glyph, 1, &extents);
    each(glyph.index, size, x);
    x += extents.x_advance;
    if (i + 1 < text.size()) x += style.tracking;
  }
  cairo_restore(cr);
  return x;
}

double Lettering::width(cairo_t* cr, std::string_view text, const TextStyle& style) const {
  return lay_out(cr, text, style, [](unsigned long, double, double) {});
}

void Lettering::draw(const Canvas& canvas, std::string_view text, const TextStyle& style, double x,
                     double baseline, Align align) const {
  cairo_t* cr = canvas.cr();
  struct Placed {
    unsigned long glyph;
    double size;
    double x;
  };
  std::vector<Placed> placed;
  const double w = lay_out(cr, text, style, [&](unsigned long g, double size, double pen) {
    placed.push_back({g, size, pen});
  });
  const double left = align == Align::Left ? x : align == Align::Centre ? x - w / 2 : x - w;
  const double y = canvas.snap(baseline);

  // Outlines filled as paths rather than shown as glyph images: the image backend would
  // round every glyph's origin to a whole pixel and make the letter spacing uneven at 1x.
  cairo_save(cr);
  cairo_set_font_face(cr, typeface_.face());
  for (const Placed& p : placed) {
    cairo_set_font_size(cr, p.size);
    cairo_glyph_t glyph{p.glyph, left + p.x, y};
    cairo_glyph_path(cr, &glyph, 1);
  }
  set_source(cr, style.colour);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace ostrel::art
