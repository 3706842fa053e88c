#pragma once
// A 3 x 5 pixel font drawn as filled squares, so the core can label things (the version
// badge) without a font file or a font rasterizer.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/colour.h"
#include "core/pixels.h"
#include "core/transform.h"

namespace orvane::core {

/// Five rows of a glyph, top first; each a 3-bit mask with 4 the left column, 1 the right.
using PixelGlyph = std::array<uint8_t, 5>;

/// The first code point of the glyph table ("+").
inline constexpr int32_t PIXEL_FONT_FIRST = '+';

/// The glyphs from "+" through "z", indexed by code point − PIXEL_FONT_FIRST; blank
/// entries draw nothing.
inline constexpr std::array<PixelGlyph, 80> PIXEL_FONT = [] {
  std::array<PixelGlyph, 80> table{};
  auto set = [&](char c, PixelGlyph rows) { table[static_cast<size_t>(c - PIXEL_FONT_FIRST)] = rows; };
  set('+', {0, 2, 7, 2, 0});
  set('-', {0, 0, 7, 0, 0});
  set('.', {0, 0, 0, 0, 2});
  set('/', {1, 1, 2, 4, 4});
  set('0', {7, 5, 5, 5, 7});
  set('1', {2, 6, 2, 2, 7});
  set('2', {7, 1, 7, 4, 7});
  set('3', {7, 1, 3, 1, 7});
  set('4', {5, 5, 7, 1, 1});
  set('5', {7, 4, 7, 1, 7});
  set('6', {7, 4, 7, 5, 7});
  set('7', {7, 1, 2, 2, 2});
  set('8', {7, 5, 7, 5, 7});
  set('9', {7, 5, 7, 1, 7});
  set(':', {0, 2, 0, 2, 0});
  set('a', {2, 5, 7, 5, 5});
  set('b', {6, 5, 6, 5, 6});
  set('c', {3, 4, 4, 4, 3});
  set('d', {6, 5, 5, 5, 6});
  set('e', {7, 4, 6, 4, 7});
  set('f', {7, 4, 6, 4, 4});
  set('g', {3, 4, 5, 5, 3});
  set('h', {5, 5, 7, 5, 5});
  set('i', {7, 2, 2, 2, 7});
  set('j', {1, 1, 1, 5, 2});
  set('k', {5, 5, 6, 5, 5});
  set('l', {4, 4, 4, 4, 7});
  set('m', {5, 7, 7, 5, 5});
  set('n', {6, 5, 5, 5, 5});
  set('o', {2, 5, 5, 5, 2});
  set('p', {6, 5, 6, 4, 4});
  set('q', {2, 5, 5, 6, 3});
  set('r', {6, 5, 6, 5, 5});
  set('s', {3, 4, 2, 1, 6});
  set('t', {7, 2, 2, 2, 2});
  set('u', {5, 5, 5, 5, 7});
  set('v', {5, 5, 5, 5, 2});
  set('w', {5, 5, 7, 7, 5});
  set('x', {5, 5, 2, 5, 5});
  set('y', {5, 5, 2, 2, 2});
  set('z', {7, 1, 2, 4, 7});
  return table;
}();

static_assert(PIXEL_FONT.back() == PixelGlyph{7, 1, 2, 4, 7}, "the table ends with \"z\"");
static_assert(PIXEL_FONT['A' - PIXEL_FONT_FIRST] == PixelGlyph{},
              "capitals fold to lower case, not to glyphs of their own");

/// The glyph drawn for a code point: capitals as lower case, blank outside the table.
constexpr PixelGlyph pixel_glyph(int32_t code_point) {
  if (code_point >= 'A' && code_point <= 'Z') code_point += 'a' - 'A';
  const int32_t index = code_point - PIXEL_FONT_FIRST;
  if (index < 0 || index >= static_cast<int32_t>(PIXEL_FONT.size())) return PixelGlyph{};
  return PIXEL_FONT[static_cast<size_t>(index)];
}

/// Draws `text` with its first glyph's top-left corner at logical (x, y), each font pixel a
/// `pixel` × `pixel` logical square and each character four font pixels wide; squares
/// are snapped to whole target pixels, not anti-aliased, and clipped to the target.
void draw_pixel_text(const Pixels& target, std::string_view text, const Rgba& colour, const Transform& transform,
                     float x, float y, float pixel);

}  // namespace orvane::core
