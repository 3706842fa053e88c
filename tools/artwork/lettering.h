#pragma once
// Setting the panel's lettering: runs of capitals with letter spacing, optional small
// capitals, aligned on a baseline that lands on the pixel grid at every density.

#include <cairo.h>

#include <string_view>

#include "artwork/canvas.h"
#include "artwork/colour.h"
#include "artwork/typeface.h"

namespace ostrel::art {

/// How a run of lettering is set; sizes and spacing are in logical units.
struct TextStyle {
  /// The font size (a capital is about 0.7 of it).
  double size = 10.0;
  /// Extra space after every letter but the last.
  double tracking = 0.0;
  Rgba colour = palette::INK;
  /// Lower-case letters are set as capitals at this fraction of the size; 1 leaves them.
  double small_caps = 1.0;
};

/// Where the anchor lies along the run.
enum class Align { Left, Centre, Right };

/// Sets text in one typeface.
class Lettering {
 public:
  explicit Lettering(const Typeface& typeface) : typeface_(typeface) {}

  /// The advance width of `text` as `style` sets it, spacing after the last letter excluded.
  double width(cairo_t* cr, std::string_view text, const TextStyle& style) const;
  /// The height of a full capital in `style`.
  double cap_height(const TextStyle& style) const { return typeface_.cap_height() * style.size; }
  /// Draws `text` on the baseline `baseline`, `x` being its left end, centre or right end.
  void draw(const Canvas& canvas, std::string_view text, const TextStyle& style, double x, double baseline,
            Align align) const;
  /// Draws `text` with the middle of its capitals at `centre_y`.
  void draw_centred(const Canvas& canvas, std::string_view text, const TextStyle& style, double x,
                    double centre_y, Align align) const {
    draw(canvas, text, style, x, centre_y + cap_height(style) / 2, align);
  }

 private:
  template <typename Each>
  double lay_out(cairo_t* cr, std::string_view text, const TextStyle& style, Each&& each) const;

  const Typeface& typeface_;
};

}  // namespace ostrel::art
