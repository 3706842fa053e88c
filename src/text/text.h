#pragma once
// Proportional text: a glyph cache that measures strings with kerning and composites their
// coverage straight into premultiplied pixels. Glyphs are cached per quarter pixel, which
// is finer than anyone sees and keeps the few sizes an editor uses to a few entries.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "core/geom.h"
#include "core/pixels.h"
#include "core/transform.h"
#include "text/face.h"
#include "text/fallback_fonts.h"
#include "text/glyph.h"
#include "text/text_style.h"

namespace orvane::text {

/// The cache key of a pixel size: nearest(pixel size × 4), so sizes within an eighth of a
/// pixel share their glyphs. Sizes below zero or not a number give 0, huge ones saturate.
uint32_t quantise_size(float pixel_size);

/// The glyph cache and the text operations that use it; one per editor thread.
class Text {
 public:
  /// An empty cache; a character the face lacks draws the face's glyph 0.
  Text() = default;
  /// An empty cache that draws a character the face lacks from `fallback`'s fonts.
  explicit Text(std::unique_ptr<FallbackFonts> fallback) : fallback_(std::move(fallback)) {}

  /// The glyph of `character` at `pixel_size`, rasterised at the quantised size on first use;
  /// from a fallback font when the face lacks the character and the cache has fallbacks.
  const Glyph& glyph(const Face& face, char32_t character, float pixel_size);

  /// The fallback fonts, when the cache has them.
  const FallbackFonts* fallback() const { return fallback_.get(); }

  /// The logical width of `text` at `size` when drawn at `scale` pixels per unit; glyphs are
  /// taken at size × scale pixels, so the width matches what `draw` covers at that scale.
  float width(const Face& face, std::string_view text, float size, float scale);

  /// Draws `text` with its baseline at logical (x, y), cut at whole pixels to `clip` (logical)
  /// and to the target, and returns the logical x where the pen ended.
  float draw_clipped(const core::Pixels& target, std::string_view text, const TextStyle& style,
                     const core::Transform& transform, float x, float y, std::optional<core::Rect> clip);

  /// Draws `text` cut only to the target; returns the logical x where the pen ended.
  float draw(const core::Pixels& target, std::string_view text, const TextStyle& style,
             const core::Transform& transform, float x, float y);

 private:
  struct Key {
    char32_t character = 0;
    uint32_t face = 0;
    uint32_t quarter_pixels = 0;

    friend constexpr bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const noexcept;
  };

  // Never evicted: an editor draws a few sizes of one face, so the cache stays small.
  std::unordered_map<Key, Glyph, KeyHash> glyphs_;
  std::unique_ptr<FallbackFonts> fallback_;
};

}  // namespace orvane::text
