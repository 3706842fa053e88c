#include "core/pixel_font.h"

#include <algorithm>
#include <cmath>

#include "base/utf8.h"
#include "core/geom.h"

namespace orvane::core {
namespace {

uint32_t to_byte(float unit) { return static_cast<uint32_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f)); }

// The colour as the premultiplied word it paints; a NaN channel counts as 0.
uint32_t premultiplied(const Rgba& colour) {
  // Channels are scaled by the clamped alpha before rounding, so none exceeds the alpha byte: red
  // 1 at alpha 0.5 gives 128 for both.
  const float a = std::isnan(colour.a) ? 0.0f : std::clamp(colour.a, 0.0f, 1.0f);
  auto channel = [&](float c) { return to_byte(std::isnan(c) ? 0.0f : std::clamp(c, 0.0f, 1.0f) * a); };
  return argb(to_byte(a), channel(colour.r), channel(colour.g), channel(colour.b));
}

// Source-over of a premultiplied word onto another, rounding each byte to nearest.
uint32_t over(uint32_t source, uint32_t dest) {
  const uint32_t keep = 255 - alpha_of(source);
  if (keep == 0) return source;
  // Adding 127 makes the integer division round to nearest: alpha 128 over 255 keeps (255 * 127 +
  // 127) / 255 = 127, which sums to 255.
  auto mix = [&](uint32_t s, uint32_t d) { return std::min(s + (d * keep + 127) / 255, 255u); };
  return argb(mix(alpha_of(source), alpha_of(dest)), mix(red_of(source), red_of(dest)),
              mix(green_of(source), green_of(dest)), mix(blue_of(source), blue_of(dest)));
}

// Fills the logical square at (x, y) with sides `side`, snapped to whole pixels.
void fill_square(const Pixels& target, uint32_t word, const Transform& transform, float x, float y, float side) {
  const Point a = transform.apply({x, y});
  const Point b = transform.apply({x + side, y + side});
  const int64_t left = std::max<int64_t>(round_i32(std::min(a.x, b.x)), 0);
  const int64_t right = std::min<int64_t>(round_i32(std::max(a.x, b.x)), target.width);
  const int64_t top = std::max<int64_t>(round_i32(std::min(a.y, b.y)), 0);
  const int64_t bottom = std::min<int64_t>(round_i32(std::max(a.y, b.y)), target.height);
  for (int64_t row = top; row < bottom; ++row) {
    uint32_t* words = target.row(static_cast<uint32_t>(row));
    for (int64_t column = left; column < right; ++column) words[column] = over(word, words[column]);
  }
}

}  // namespace

void draw_pixel_text(const Pixels& target, std::string_view text, const Rgba& colour, const Transform& transform,
                     float x, float y, float pixel) {
  const uint32_t word = premultiplied(colour);
  if (alpha_of(word) == 0) return;
  size_t index = 0;
  base::each_code_point(text, [&](int32_t code_point, size_t, size_t) {
    const PixelGlyph glyph = pixel_glyph(code_point);
    // Three columns plus one blank make the advance of 4, and blank glyphs advance too. With x 10
    // and pixel 2, the third character starts at 26.
    const float left = x + 4.0f * static_cast<float>(index) * pixel;
    for (size_t row = 0; row < glyph.size(); ++row) {
      for (int column = 0; column < 3; ++column) {
        if ((glyph[row] & (4 >> column)) == 0) continue;
        fill_square(target, word, transform, left + static_cast<float>(column) * pixel,
                    y + static_cast<float>(row) * pixel, pixel);
      }
    }
    ++index;
    return true;
  });
}

}  // namespace orvane::core
