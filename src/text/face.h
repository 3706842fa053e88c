#pragma once
// The typeface as FreeType parses it. FreeType stays behind this header: callers see
// glyph numbers, pixel metrics and coverage, never a FreeType handle.

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>

#include "text/glyph.h"
#include "text/gpos_kerning.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace orvane::text {

/// How far a line of text reaches above and below its baseline, in pixels.
struct LineMetrics {
  /// Distance from the baseline up to the top of the line.
  float ascent = 0.0f;
  /// Distance from the baseline to the bottom of the line; negative, as the font states it.
  float descent = 0.0f;

  friend constexpr bool operator==(const LineMetrics&, const LineMetrics&) = default;
};

/// A parsed font with the id that tells its glyphs apart in a shared glyph cache.
class Face {
 public:
  /// Parses `font`, which must outlive the face (FreeType reads it in place); a font that
  /// does not parse is a build defect and stops the program.
  Face(std::span<const uint8_t> font, uint32_t id);

  /// Face `index` of the font file at `path`, read by FreeType as it needs it; a file that
  /// does not parse gives FreeType's message. A kerning table it cannot read is left out.
  static std::expected<std::unique_ptr<Face>, std::string> open(const std::string& path, int index, uint32_t id);

  /// The id given at construction.
  uint32_t id() const { return id_; }

  /// The font's ascender and descender scaled to `pixel_size`.
  LineMetrics line_metrics(float pixel_size) const;

  /// The glyph that draws `character`; 0, the missing-glyph shape, when the font lacks it.
  uint32_t glyph_index(char32_t character) const;

  /// The space to add between two adjacent glyphs, in pixels at `pixel_size`.
  float kerning(uint32_t left, uint32_t right, float pixel_size) const;

  /// Renders glyph `index` at `pixel_size` (which may be fractional) as 8-bit coverage.
  Glyph rasterize(uint32_t index, float pixel_size) const;

 private:
  Face() = default;
  // Reads the kerning pairs of the GPOS table, if there is one.
  std::expected<void, std::string> load_kerning();

  struct LibraryDeleter {
    void operator()(FT_LibraryRec_* library) const;
  };
  struct FaceDeleter {
    void operator()(FT_FaceRec_* face) const;
  };

  // Declared before the face so the face is released first, as FreeType requires.
  std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library_;
  std::unique_ptr<FT_FaceRec_, FaceDeleter> face_;
  GposKerning kerning_;
  uint32_t id_ = 0;
};

}  // namespace orvane::text
