#pragma once
// One character of one face rasterised at one quarter-pixel size: what the glyph cache
// keeps so a string is drawn by copying coverage, never by rendering outlines again.

#include <cstdint>
#include <vector>

namespace orvane::text {

/// A rasterised glyph: its placement around the pen in whole pixels and its coverage.
struct Glyph {
  /// The font's glyph number, which kerning pairs are keyed by; 0 is the missing-glyph shape.
  uint32_t index = 0;
  /// The id of the face that drew it: the one asked for, or the fallback that has the character.
  uint32_t face = 0;
  /// Pixels from the pen to the bitmap's left column.
  int32_t xmin = 0;
  /// Pixels from the baseline up to the bitmap's bottom row (negative for descenders).
  int32_t ymin = 0;
  /// Bitmap columns.
  uint32_t width = 0;
  /// Bitmap rows.
  uint32_t height = 0;
  /// How far the pen moves after the glyph, in pixels, unrounded.
  float advance = 0.0f;
  /// One 8-bit coverage value per pixel, `width` per row, rows top to bottom.
  std::vector<uint8_t> coverage;
};

}  // namespace orvane::text
