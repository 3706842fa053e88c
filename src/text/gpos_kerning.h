#pragma once
// Pair kerning read from an OpenType GPOS table.
//
// Hand-written on purpose. The embedded typeface has no legacy 'kern' table: its kerning
// lives only in GPOS pair-adjustment lookups, where FreeType's FT_Get_Kerning does not look
// and which FreeType offers no API to read. HarfBuzz would read them, but a full shaper is
// far more than measuring a line of adjacent Latin pairs needs. What is read here is the
// small part that matters: the lookups of the 'kern' feature whose subtables are pair
// adjustments (formats 1 and 2, reached directly or through extension lookups), keeping
// only the first glyph's x-advance, which is the space added between the two glyphs.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace orvane::text {

namespace gpos_bits {

/// Glyphs in [first, last] share one value (a coverage index or a class).
struct Range {
  uint16_t first = 0;
  uint16_t last = 0;
  uint16_t value = 0;
};

/// A second glyph and the adjustment it receives after a format 1 first glyph.
struct PairValue {
  uint16_t second = 0;
  int16_t x_advance = 0;
};

/// Format 1: explicit pairs, one sorted set per covered first glyph.
struct GlyphPairs {
  std::vector<Range> coverage;
  std::vector<std::vector<PairValue>> sets;
};

/// Format 2: a matrix of adjustments indexed by the classes of both glyphs.
struct ClassPairs {
  std::vector<Range> coverage;
  std::vector<Range> first_classes;
  std::vector<Range> second_classes;
  uint16_t second_class_count = 0;
  /// Row-major: first class, then second class.
  std::vector<int16_t> x_advances;
};

/// One pair-adjustment subtable.
using Subtable = std::variant<GlyphPairs, ClassPairs>;

}  // namespace gpos_bits

/// The font's pair kerning in font units, parsed once and looked up per adjacent pair.
class GposKerning {
 public:
  /// No kerning at all: what a font without a GPOS table has.
  GposKerning() = default;

  /// Reads the 'kern' feature's pair adjustments from the bytes of a GPOS table; the error
  /// says which structure is malformed.
  static std::expected<GposKerning, std::string> parse(std::span<const uint8_t> gpos);

  /// The x-advance adjustment between `left` and the glyph `right` that follows it, in font
  /// units; 0 for a pair the font does not kern.
  int32_t pair(uint32_t left, uint32_t right) const;

 private:
  // Lookups in table order; within each, the first subtable that applies decides.
  std::vector<std::vector<gpos_bits::Subtable>> lookups_;
};

}  // namespace orvane::text
