#pragma once
// The lettering's typeface, read from a TrueType file with FreeType and handed to Cairo,
// so that every density rasterises the same outlines rather than scaling one rendering.

#include <cairo.h>

#include <expected>
#include <string>

#include "artwork/cairo_owner.h"

namespace ostrel::art {

/// A font face Cairo can set text in, with the metrics the layout needs.
class Typeface {
 public:
  /// Opens `ttf`; the message names the file and FreeType's complaint.
  static std::expected<Typeface, std::string> load(const std::string& ttf);

  /// The face to select into a context.
  cairo_font_face_t* face() const { return face_.get(); }
  /// The height of a capital as a fraction of the font size.
  double cap_height() const { return cap_height_; }
  /// The glyph for a character; 0 (the missing glyph) when the font has none.
  unsigned long glyph(char32_t c) const;

 private:
  Typeface(FontFace face, double cap_height) : face_(std::move(face)), cap_height_(cap_height) {}

  FontFace face_;
  double cap_height_;
};

}  // namespace ostrel::art
