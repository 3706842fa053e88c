// Pair kerning read from GPOS tables built here byte by byte, so every structure the reader
// understands (both pair formats, both coverage and class formats, extension lookups) is
// exercised even where the embedded font does not use it, plus the embedded font's own table.

#include "text/gpos_kerning.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "text/font_data.h"

namespace orvane::text {
namespace gpos_kerning_test {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t X_PLACEMENT = 0x0001;
constexpr uint16_t Y_PLACEMENT = 0x0002;
constexpr uint16_t X_ADVANCE = 0x0004;
constexpr uint16_t Y_ADVANCE = 0x0008;
// Written into every value-record field but the x-advance, so reading the wrong field shows.
constexpr int16_t DECOY = 0x0777;

void put16(Bytes& bytes, uint32_t value) {
  bytes.push_back(static_cast<uint8_t>(value >> 8));
  bytes.push_back(static_cast<uint8_t>(value));
}

void put32(Bytes& bytes, uint32_t value) {
  put16(bytes, value >> 16);
  put16(bytes, value & 0xFFFF);
}

// Appends `child` to `parent` and points the 16-bit offset field at `field` to it.
void attach(Bytes& parent, size_t field, const Bytes& child) {
  const size_t offset = parent.size();
  parent[field] = static_cast<uint8_t>(offset >> 8);
  parent[field + 1] = static_cast<uint8_t>(offset);
  parent.insert(parent.end(), child.begin(), child.end());
}

void put_value_record(Bytes& bytes, uint16_t format, int16_t x_advance) {
  for (uint16_t bit = 1; bit <= 0x80; bit <<= 1) {
    if (format & bit) put16(bytes, static_cast<uint16_t>(bit == X_ADVANCE ? x_advance : DECOY));
  }
}

Bytes coverage_list(const std::vector<uint16_t>& glyphs) {
  Bytes bytes;
  put16(bytes, 1);
  put16(bytes, static_cast<uint16_t>(glyphs.size()));
  for (uint16_t glyph : glyphs) put16(bytes, glyph);
  return bytes;
}

struct GlyphRange {
  uint16_t first, last, value;
};

Bytes coverage_ranges(const std::vector<GlyphRange>& ranges) {
  Bytes bytes;
  put16(bytes, 2);
  put16(bytes, static_cast<uint16_t>(ranges.size()));
  for (const GlyphRange& r : ranges) {
    put16(bytes, r.first);
    put16(bytes, r.last);
    put16(bytes, r.value);
  }
  return bytes;
}

Bytes class_list(uint16_t start, const std::vector<uint16_t>& classes) {
  Bytes bytes;
  put16(bytes, 1);
  put16(bytes, start);
  put16(bytes, static_cast<uint16_t>(classes.size()));
  for (uint16_t c : classes) put16(bytes, c);
  return bytes;
}

// Class ranges share the layout of coverage ranges; the value is the class.
Bytes class_ranges(const std::vector<GlyphRange>& ranges) { return coverage_ranges(ranges); }

struct PairSet {
  uint16_t first;
  std::vector<std::pair<uint16_t, int16_t>> seconds;
};

// A format 1 subtable; its coverage lists the first glyphs in the order given.
Bytes glyph_pairs(const std::vector<PairSet>& sets, uint16_t format1 = X_ADVANCE, uint16_t format2 = 0) {
  Bytes bytes;
  put16(bytes, 1);
  put16(bytes, 0);  // coverage, attached below
  put16(bytes, format1);
  put16(bytes, format2);
  put16(bytes, static_cast<uint16_t>(sets.size()));
  for (size_t i = 0; i < sets.size(); ++i) put16(bytes, 0);
  std::vector<uint16_t> firsts;
  for (const PairSet& set : sets) firsts.push_back(set.first);
  attach(bytes, 2, coverage_list(firsts));
  for (size_t i = 0; i < sets.size(); ++i) {
    Bytes set;
    put16(set, static_cast<uint16_t>(sets[i].seconds.size()));
    for (const auto& [second, x_advance] : sets[i].seconds) {
      put16(set, second);
      put_value_record(set, format1, x_advance);
      put_value_record(set, format2, DECOY);
    }
    attach(bytes, 10 + 2 * i, set);
  }
  return bytes;
}

// A format 2 subtable; `matrix` holds first_count rows of second_count x-advances.
Bytes class_pairs(const Bytes& coverage, const Bytes& first_classes, const Bytes& second_classes, uint16_t first_count,
                  uint16_t second_count, const std::vector<int16_t>& matrix, uint16_t format1 = X_ADVANCE,
                  uint16_t format2 = 0) {
  Bytes bytes;
  put16(bytes, 2);
  put16(bytes, 0);
  put16(bytes, format1);
  put16(bytes, format2);
  put16(bytes, 0);
  put16(bytes, 0);
  put16(bytes, first_count);
  put16(bytes, second_count);
  for (int16_t x_advance : matrix) {
    put_value_record(bytes, format1, x_advance);
    put_value_record(bytes, format2, DECOY);
  }
  attach(bytes, 2, coverage);
  attach(bytes, 8, first_classes);
  attach(bytes, 10, second_classes);
  return bytes;
}

Bytes lookup(uint16_t type, const std::vector<Bytes>& subtables) {
  Bytes bytes;
  put16(bytes, type);
  put16(bytes, 0);
  put16(bytes, static_cast<uint16_t>(subtables.size()));
  for (size_t i = 0; i < subtables.size(); ++i) put16(bytes, 0);
  for (size_t i = 0; i < subtables.size(); ++i) attach(bytes, 6 + 2 * i, subtables[i]);
  return bytes;
}

// An extension subtable wrapping one subtable of `type` behind a 32-bit offset.
Bytes extension(uint16_t type, const Bytes& subtable) {
  Bytes bytes;
  put16(bytes, 1);
  put16(bytes, type);
  put32(bytes, 8);
  bytes.insert(bytes.end(), subtable.begin(), subtable.end());
  return bytes;
}

struct Feature {
  const char* tag;
  std::vector<uint16_t> lookups;
};

Bytes gpos(const std::vector<Feature>& features, const std::vector<Bytes>& lookups) {
  Bytes feature_list;
  put16(feature_list, static_cast<uint16_t>(features.size()));
  for (const Feature& f : features) {
    for (int i = 0; i < 4; ++i) feature_list.push_back(static_cast<uint8_t>(f.tag[i]));
    put16(feature_list, 0);
  }
  for (size_t i = 0; i < features.size(); ++i) {
    Bytes feature;
    put16(feature, 0);
    put16(feature, static_cast<uint16_t>(features[i].lookups.size()));
    for (uint16_t index : features[i].lookups) put16(feature, index);
    attach(feature_list, 2 + 6 * i + 4, feature);
  }
  Bytes lookup_list;
  put16(lookup_list, static_cast<uint16_t>(lookups.size()));
  for (size_t i = 0; i < lookups.size(); ++i) put16(lookup_list, 0);
  for (size_t i = 0; i < lookups.size(); ++i) attach(lookup_list, 2 + 2 * i, lookups[i]);

  Bytes table;
  put16(table, 1);
  put16(table, 0);
  put16(table, 0);  // no script list: kerning is read for every script alike
  put16(table, 0);
  put16(table, 0);
  attach(table, 6, feature_list);
  attach(table, 8, lookup_list);
  return table;
}

GposKerning parsed(const Bytes& table) {
  auto kerning = GposKerning::parse(table);
  if (!kerning) ADD_FAILURE() << kerning.error();
  return kerning.value_or(GposKerning{});
}

struct PairCase {
  uint32_t left, right;
  int32_t expected;
};

void expect_pairs(const GposKerning& kerning, const std::vector<PairCase>& cases) {
  for (const PairCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "pair " << c.left << ", " << c.right);
    EXPECT_EQ(kerning.pair(c.left, c.right), c.expected);
  }
}

TEST(GposKerning, GlyphPairsReadTheXAdvanceBetweenOtherFields) {
  // Placements before the x-advance and a second value record move every field the reader
  // must skip.
  const Bytes pairs = glyph_pairs({{10, {{20, -50}, {21, 30}}}, {11, {{20, -7}}}},
                                  X_PLACEMENT | Y_PLACEMENT | X_ADVANCE | Y_ADVANCE, X_PLACEMENT | X_ADVANCE);
  const GposKerning kerning = parsed(gpos({{"kern", {0}}}, {lookup(2, {pairs})}));
  expect_pairs(kerning, {
                            {10, 20, -50},
                            {10, 21, 30},
                            {11, 20, -7},
                            {10, 22, 0},  // covered first glyph, no such second
                            {12, 20, 0},  // first glyph not covered
                            {20, 10, 0},  // pairs are ordered
                            {70000, 20, 0},
                        });
}

TEST(GposKerning, ClassPairsLookUpBothClassesAndUseClassZeroForUnlisted) {
  // Glyphs 30-32 are covered; first classes 1 = {30, 31}, 2 = {32}; second classes come from
  // ranges, 1 = {40-44}, 2 = {50}; anything else is class 0.
  const Bytes subtable = class_pairs(coverage_ranges({{30, 32, 0}}), class_list(30, {1, 1, 2}),
                                     class_ranges({{40, 44, 1}, {50, 50, 2}}), 3, 3,
                                     {0, 0, 0,  //
                                      5, -40, -60,  //
                                      -5, -25, 15});
  const GposKerning kerning = parsed(gpos({{"kern", {0}}}, {lookup(2, {subtable})}));
  expect_pairs(kerning, {
                            {30, 40, -40},
                            {31, 44, -40},
                            {30, 50, -60},
                            {32, 42, -25},
                            {32, 50, 15},
                            {30, 45, 5},   // second glyph in class 0
                            {32, 1, -5},   // likewise
                            {33, 40, 0},   // not covered
                            {29, 40, 0},
                        });
}

TEST(GposKerning, FirstSubtableCoveringAPairDecidesAndLookupsAdd) {
  // Lookup 0: explicit pairs, then a class subtable that kerns every pair after glyph 10 by
  // -99, then one that would give -1 but is never reached for glyph 10. Lookup 1 adds 3 to
  // (10, 20) through an extension. Lookup 2 is not part of 'kern'; lookup 3 is a single
  // adjustment, which kerning does not use.
  const Bytes explicit_pairs = glyph_pairs({{10, {{20, -50}}}});
  const Bytes every_pair = class_pairs(coverage_list({10}), class_list(10, {0}), class_list(0, {}), 1, 1, {-99});
  const Bytes unreached = class_pairs(coverage_list({10, 11}), class_list(10, {0}), class_list(0, {}), 1, 1, {-1});
  const Bytes added = glyph_pairs({{10, {{20, 3}}}});
  const Bytes elsewhere = glyph_pairs({{10, {{20, 1000}}}});
  Bytes single_adjustment;
  put16(single_adjustment, 1);
  const GposKerning kerning = parsed(gpos({{"mark", {2}}, {"kern", {3, 1, 0}}},
                                          {lookup(2, {explicit_pairs, every_pair, unreached}),
                                           lookup(9, {extension(2, added)}), lookup(2, {elsewhere}),
                                           lookup(1, {single_adjustment})}));
  expect_pairs(kerning, {
                            {10, 20, -47},
                            {10, 21, -99},
                            {11, 21, -1},
                            {12, 20, 0},
                        });
}

TEST(GposKerning, TableWithoutKernFeatureKernsNothing) {
  const GposKerning kerning = parsed(gpos({{"mark", {0}}}, {lookup(2, {glyph_pairs({{10, {{20, -50}}}})})}));
  EXPECT_EQ(kerning.pair(10, 20), 0);
}

TEST(GposKerning, MalformedTablesAreRefusedWithTheStructureNamed) {
  const Bytes pairs = glyph_pairs({{10, {{20, -50}}}});
  Bytes unknown_coverage = pairs;
  unknown_coverage[pairs[2] << 8 | pairs[3]] = 0;
  unknown_coverage[(pairs[2] << 8 | pairs[3]) + 1] = 3;
  Bytes unknown_format = pairs;
  unknown_format[1] = 3;
  Bytes version_two = gpos({}, {});
  version_two[1] = 2;
  struct Case {
    const char* what;
    Bytes table;
    std::string error;
  };
  const Case cases[] = {
      {"empty", {}, "GPOS version 0 is unknown"},
      {"version 2", version_two, "GPOS version 2 is unknown"},
      {"missing lookup", gpos({{"kern", {1}}}, {lookup(2, {pairs})}), "GPOS 'kern' names lookup 1 of 1"},
      {"coverage format", gpos({{"kern", {0}}}, {lookup(2, {unknown_coverage})}),
       "GPOS lookup 0 subtable 0: coverage format 3 is unknown"},
      {"pair format", gpos({{"kern", {0}}}, {lookup(2, {unknown_format})}),
       "GPOS lookup 0 subtable 0: pair adjustment format 3 is unknown"},
      {"class beyond the matrix",
       gpos({{"kern", {0}}}, {lookup(2, {class_pairs(coverage_list({10}), class_list(10, {2}), class_list(0, {}), 2, 1,
                                                     {0, 0})})}),
       "GPOS lookup 0 subtable 0: a class lies outside its 2 x 1 matrix"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto kerning = GposKerning::parse(c.table);
    ASSERT_FALSE(kerning.has_value());
    EXPECT_EQ(kerning.error(), c.error);
  }
}

Bytes embedded_gpos() {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  Bytes table;
  if (FT_Init_FreeType(&library) == 0 &&
      FT_New_Memory_Face(library, JOST_MEDIUM.data(), static_cast<FT_Long>(JOST_MEDIUM.size()), 0, &face) == 0) {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, nullptr, &length) == 0) {
      table.resize(length);
      FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, table.data(), &length);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return table;
}

TEST(GposKerning, EveryCutShortCopyOfTheEmbeddedTableIsRefused) {
  const Bytes table = embedded_gpos();
  ASSERT_FALSE(table.empty());
  ASSERT_TRUE(GposKerning::parse(table).has_value());
  for (size_t length = 0; length < table.size(); ++length) {
    SCOPED_TRACE(testing::Message() << length << " of " << table.size() << " bytes");
    const Bytes cut(table.begin(), table.begin() + static_cast<ptrdiff_t>(length));
    EXPECT_FALSE(GposKerning::parse(cut).has_value());
  }
}

}  // namespace gpos_kerning_test
}  // namespace orvane::text
