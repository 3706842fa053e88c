#include "text/text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "base/fatal.h"
#include "base/utf8.h"
#include "text/coverage_blend.h"

namespace orvane::text {

namespace {

// What an ill-formed byte of UTF-8 is drawn as.
constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

// Control characters have no shape in any font; they stay blank rather than boxed.
bool shows(char32_t character) { return character >= 0x20 && !(character >= 0x7F && character <= 0x9F); }

// Walks the pen over `text` at `pixel_size` from `pen`: calls `visit(glyph, pen)` with the
// pen where each glyph starts, after its pair's kerning, and returns where the pen ends.
// Nothing is rounded on the way; drawing rounds only where it places each glyph.
template <typename Visit>
float walk(Text& cache, const Face& face, std::string_view text, float pixel_size, float pen, Visit visit) {
  std::optional<uint32_t> previous;
  base::each_code_point(text, [&](int32_t code_point, size_t, size_t) {
    const char32_t character = code_point < 0 ? REPLACEMENT_CHARACTER : static_cast<char32_t>(code_point);
    const Glyph& glyph = cache.glyph(face, character, pixel_size);
    // Pairs are kerned only in the face's own table; a fallback glyph stands apart.
    if (previous && glyph.face == face.id()) pen += face.kerning(*previous, glyph.index, pixel_size);
    visit(glyph, pen);
    pen += glyph.advance;
    previous = glyph.face == face.id() ? std::optional(glyph.index) : std::nullopt;
    return true;
  });
  return pen;
}

// A half-open pixel rectangle inside the target that drawing may touch.
struct PixelClip {
  int64_t left = 0;
  int64_t top = 0;
  int64_t right = 0;
  int64_t bottom = 0;
};

PixelClip pixel_clip(const core::Pixels& target, const core::Transform& t, std::optional<core::Rect> clip) {
  PixelClip pixels{0, 0, target.width, target.height};
  if (clip) {
    const auto inside = [](int64_t edge, int64_t size) { return std::clamp<int64_t>(edge, 0, size); };
    pixels.left = inside(core::round_i32(clip->x * t.sx + t.tx), target.width);
    pixels.right = inside(core::round_i32((clip->x + clip->w) * t.sx + t.tx), target.width);
    pixels.top = inside(core::round_i32(clip->y * t.sy + t.ty), target.height);
    pixels.bottom = inside(core::round_i32((clip->y + clip->h) * t.sy + t.ty), target.height);
  }
  return pixels;
}

// Lays the glyph's coverage with its top-left pixel at (left, top), inside `clip` only.
void blend_glyph(const core::Pixels& target, const Glyph& glyph, int64_t left, int64_t top, const PixelClip& clip,
                 InkColour ink) {
  const int64_t first_column = std::max<int64_t>(clip.left - left, 0);
  const int64_t end_column = std::min<int64_t>(clip.right - left, glyph.width);
  const int64_t first_row = std::max<int64_t>(clip.top - top, 0);
  const int64_t end_row = std::min<int64_t>(clip.bottom - top, glyph.height);
  // Fully covered by an opaque ink, a pixel is the ink whatever was beneath: most of a
  // glyph's inside at the sizes the editor draws.
  const bool opaque = ink.a == 255;
  const uint32_t solid = blend_coverage(0, 255, ink);
  for (int64_t row = first_row; row < end_row; ++row) {
    const uint8_t* coverage = glyph.coverage.data() + row * glyph.width;
    uint32_t* words = target.row(static_cast<uint32_t>(top + row));
    for (int64_t column = first_column; column < end_column; ++column) {
      const uint8_t cover = coverage[column];
      if (cover == 0) continue;
      uint32_t& word = words[left + column];
      word = cover == 255 && opaque ? solid : blend_coverage(word, cover, ink);
    }
  }
}

}  // namespace

uint32_t quantise_size(float pixel_size) {
  const float quarters = std::round(pixel_size * 4.0f);
  if (!(quarters > 0.0f)) return 0;
  // 2^32 is exactly representable as a float while u32::MAX is not.
  if (quarters >= 4294967296.0f) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(quarters);
}

size_t Text::KeyHash::operator()(const Key& key) const noexcept {
  const uint64_t character_and_face = uint64_t{key.character} << 32 | key.face;
  return std::hash<uint64_t>{}(character_and_face * 0x9E3779B97F4A7C15ull ^ key.quarter_pixels);
}

const Glyph& Text::glyph(const Face& face, char32_t character, float pixel_size) {
  const Key key{character, face.id(), quantise_size(pixel_size)};
  auto found = glyphs_.find(key);
  if (found == glyphs_.end()) {
    const float size = static_cast<float>(key.quarter_pixels) / 4.0f;
    const Face* source = &face;
    uint32_t index = face.glyph_index(character);
    if (index == 0 && fallback_ && shows(character)) {
      if (const auto other = fallback_->find(character)) {
        source = other->face;
        index = other->index;
      }
    }
    Glyph glyph = source->rasterize(index, size);
    glyph.face = source->id();
    found = glyphs_.emplace(key, std::move(glyph)).first;
  }
  return found->second;
}

float Text::width(const Face& face, std::string_view text, float size, float scale) {
  if (text.empty()) return 0.0f;
  return walk(*this, face, text, size * scale, 0.0f, [](const Glyph&, float) {}) / scale;
}

float Text::draw_clipped(const core::Pixels& target, std::string_view text, const TextStyle& style,
                         const core::Transform& transform, float x, float y, std::optional<core::Rect> clip) {
  if (!style.face) base::fatal("TextStyle has no face: give it the thread's shared Face");
  const float sx = transform.sx;
  const float tx = transform.tx;

  // Step 1: the colour as premultiplied bytes.
  const InkColour ink = ink_colour(style.colour);

  // Step 2: the baseline row and the pen. Text assumes a uniform scale, so sx places y too.
  const int64_t baseline = core::round_i32(y * sx + transform.ty);
  const float start = x * sx + tx;

  // Step 3: the pixels drawing may touch.
  const PixelClip pixels = pixel_clip(target, transform, clip);

  // Step 4: a line that cannot reach the clip vertically is only measured.
  const int64_t reach = core::saturate_i32(std::ceil(style.size * sx));
  const bool visible = baseline - reach < pixels.bottom && baseline + reach > pixels.top;

  // Step 5: each glyph at the pen rounded to a whole pixel.
  const float end = walk(*this, *style.face, text, style.size * sx, start, [&](const Glyph& glyph, float pen) {
    if (!visible) return;
    const int64_t left = core::round_i32(pen) + glyph.xmin;
    const int64_t top = baseline - glyph.ymin - static_cast<int64_t>(glyph.height);
    blend_glyph(target, glyph, left, top, pixels, ink);
  });

  // Step 6: back to logical units.
  return (end - tx) / sx;
}

float Text::draw(const core::Pixels& target, std::string_view text, const TextStyle& style,
                 const core::Transform& transform, float x, float y) {
  return draw_clipped(target, text, style, transform, x, y, std::nullopt);
}

}  // namespace orvane::text
