#pragma once
// The lettering tied to controls: each control's caption in the row along the top, and
// the position names beside the lever switches. Laid out first and drawn second, so the
// faceplate can also keep its rules clear of them.

#include <cairo.h>

#include <string_view>
#include <vector>

#include "artwork/canvas.h"
#include "artwork/geometry.h"
#include "artwork/lettering.h"

namespace ostrel::art {

/// A piece of lettering with its place on the panel.
struct PlacedText {
  /// The control it belongs to.
  std::string_view control;
  std::string_view text;
  const TextStyle* style;
  double x;
  double baseline;
  Align align;
  /// The logical area it covers, from its baseline to the top of its capitals.
  Box box;
};

/// Every caption and switch legend, placed around the controls' rectangles.
std::vector<PlacedText> place_legends(cairo_t* cr, const Lettering& lettering);

/// Draws placed lettering.
void draw_placed(const Canvas& canvas, const Lettering& lettering, const std::vector<PlacedText>& texts);

}  // namespace ostrel::art
