/*
 * Reads pair kerning from a font's GPOS table once, then answers queries from sorted vectors.
 * `parse` follows offsets from the header to the kern features, their lookups and the pair
 * subtables, and errors gain context on the way back up. One Reader serves the whole descent and
 * its overrun mark is never cleared, so `parse` tests it after each stage before relying on what
 * was read. `pair` can index the stored sets and matrices directly because their counts were
 * checked against the coverage and classes while parsing.
 */
#include "text/gpos_kerning.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <iterator>
#include <optional>

namespace orvane::text {

using gpos_bits::ClassPairs;
using gpos_bits::GlyphPairs;
using gpos_bits::PairValue;
using gpos_bits::Range;
using gpos_bits::Subtable;

namespace {

// Packed in file order, first letter highest, so a tag read with `u32` compares directly:
// 0x6B65726E.
constexpr uint32_t KERN_TAG = uint32_t{'k'} << 24 | uint32_t{'e'} << 16 | uint32_t{'r'} << 8 | uint32_t{'n'};
// Lookup types: pair adjustments are the ones kept, while an extension wraps a subtable of another
// type behind a 32-bit offset.
constexpr uint16_t PAIR_ADJUSTMENT = 2;
constexpr uint16_t EXTENSION = 9;
// The value-format bit of a value record's x-advance, and the two fields that precede it.
constexpr uint16_t X_ADVANCE = 0x0004;
constexpr uint16_t BEFORE_X_ADVANCE = 0x0003;

// Big-endian reads that never leave the table. A read past the end gives 0 and marks the
// reader, so each structure is checked once after it is read rather than at every field;
// counts are 16-bit, so a cut table can only make a loop run a bounded number of times.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint16_t u16(size_t at) {
    if (!fits(at, 2)) return 0;
    return static_cast<uint16_t>(bytes_[at] << 8 | bytes_[at + 1]);
  }
  int16_t i16(size_t at) { return static_cast<int16_t>(u16(at)); }
  uint32_t u32(size_t at) { return uint32_t{u16(at)} << 16 | u16(at + 2); }
  bool fits(size_t at, size_t length) {
    // Comparing with the remaining length avoids `at + length`, which could wrap. In a 10-byte
    // table a 2-byte read fits at 8, where 2 bytes remain, but not at 9.
    if (at <= bytes_.size() && length <= bytes_.size() - at) return true;
    overran_ = true;
    return false;
  }
  bool overran() const { return overran_; }

 private:
  std::span<const uint8_t> bytes_;
  bool overran_ = false;
};

// The bytes one value record of this format takes: one 16-bit field per set bit.
size_t value_record_size(uint16_t format) { return 2 * static_cast<size_t>(std::popcount(format & 0xFFu)); }

// Where a value record keeps its x-advance, or nothing when the format leaves it out.
std::optional<size_t> x_advance_offset(uint16_t format) {
  if ((format & X_ADVANCE) == 0) return std::nullopt;
  // Fields are stored in bit order, so the offset is two bytes per lower bit set: format 0x0004
  // gives 0, 0x0005 gives 2.
  return 2 * static_cast<size_t>(std::popcount(static_cast<unsigned>(format & BEFORE_X_ADVANCE)));
}

// Brings both coverage formats to one shape: ranges whose `value` is the coverage index of their
// first glyph.
std::expected<std::vector<Range>, std::string> read_coverage(Reader& reader, size_t at) {
  std::vector<Range> ranges;
  const uint16_t format = reader.u16(at);
  const uint16_t count = reader.u16(at + 2);
  if (format == 1) {
    for (uint16_t i = 0; i < count; ++i) {
      // A listed glyph becomes a range of one, its position in the list being its index; the third
      // glyph gets 2.
      const uint16_t glyph = reader.u16(at + 4 + 2 * size_t{i});
      ranges.push_back({glyph, glyph, i});
    }
  } else if (format == 2) {
    for (uint16_t i = 0; i < count; ++i) {
      const size_t record = at + 4 + 6 * size_t{i};
      ranges.push_back({reader.u16(record), reader.u16(record + 2), reader.u16(record + 4)});
    }
  } else {
    return std::unexpected(fmt::format("coverage format {} is unknown", format));
  }
  // `range_holding` searches by binary search and needs this order. Each index travels inside its
  // range, so sorting doesn't change it.
  std::ranges::sort(ranges, {}, &Range::first);
  return ranges;
}

// Same shape as coverage, but here `value` is the class shared by every glyph of the range.
std::expected<std::vector<Range>, std::string> read_class_def(Reader& reader, size_t at) {
  std::vector<Range> ranges;
  const uint16_t format = reader.u16(at);
  if (format == 1) {
    const uint16_t start = reader.u16(at + 2);
    const uint16_t count = reader.u16(at + 4);
    for (uint16_t i = 0; i < count; ++i) {
      // This format lists one class per consecutive glyph: with start 40, i = 2 describes glyph
      // 42, whose class is at byte 10 of the definition.
      const auto glyph = static_cast<uint16_t>(start + i);
      ranges.push_back({glyph, glyph, reader.u16(at + 6 + 2 * size_t{i})});
    }
  } else if (format == 2) {
    const uint16_t count = reader.u16(at + 2);
    for (uint16_t i = 0; i < count; ++i) {
      const size_t record = at + 4 + 6 * size_t{i};
      ranges.push_back({reader.u16(record), reader.u16(record + 2), reader.u16(record + 4)});
    }
  } else {
    return std::unexpected(fmt::format("class definition format {} is unknown", format));
  }
  std::ranges::sort(ranges, {}, &Range::first);
  return ranges;
}

// The range holding `glyph`, or null when none does.
const Range* range_holding(const std::vector<Range>& ranges, uint32_t glyph) {
  // The range before the first one starting past `glyph` is the sole candidate. With ranges 10..20
  // and 30..40, glyph 25 leads back to 10..20, which ends too early, so the answer is null.
  const auto after = std::ranges::upper_bound(ranges, glyph, {}, [](const Range& r) { return uint32_t{r.first}; });
  if (after == ranges.begin() || glyph > std::prev(after)->last) return nullptr;
  return &*std::prev(after);
}

// A covered glyph's index counts up from its range's start index.
std::optional<uint32_t> coverage_index(const std::vector<Range>& coverage, uint32_t glyph) {
  const Range* range = range_holding(coverage, glyph);
  if (range == nullptr) return std::nullopt;
  // In a range 10..20 starting at index 5, glyph 12 has index 7.
  return range->value + (glyph - range->first);
}

// Glyphs no range names are in class 0.
uint16_t class_of(const std::vector<Range>& classes, uint32_t glyph) {
  const Range* range = range_holding(classes, glyph);
  return range == nullptr ? 0 : range->value;
}

// Empty coverage also gives 0, the same as a single covered glyph, so the caller tests for
// emptiness separately.
uint32_t last_coverage_index(const std::vector<Range>& coverage) {
  uint32_t last = 0;
  for (const Range& r : coverage) last = std::max(last, r.value + (uint32_t{r.last} - r.first));
  return last;
}

// Starts from class 0 because unlisted glyphs belong to it; a matrix with no rows or no columns
// therefore fails the caller's check.
uint16_t highest_class(const std::vector<Range>& classes) {
  uint16_t highest = 0;
  for (const Range& r : classes) highest = std::max(highest, r.value);
  return highest;
}

std::expected<Subtable, std::string> read_glyph_pairs(Reader& reader, size_t at, std::vector<Range> coverage,
                                                      uint16_t format1, uint16_t format2) {
  GlyphPairs pairs{.coverage = std::move(coverage), .sets = {}};
  const uint16_t set_count = reader.u16(at + 8);
  // This is what lets `apply` use a coverage index on `sets` without a bounds check.
  if (!pairs.coverage.empty() && last_coverage_index(pairs.coverage) >= set_count) {
    return std::unexpected(fmt::format("coverage reaches past its {} pair sets", set_count));
  }
  // A record is the second glyph's number followed by two value records: formats 0x0004 and 0 make
  // 2 + 2 + 0 = 4 bytes.
  const size_t record_size = 2 + value_record_size(format1) + value_record_size(format2);
  const std::optional<size_t> advance = x_advance_offset(format1);
  for (size_t i = 0; i < set_count; ++i) {
    // Set offsets count from the start of the subtable, not from the offset array.
    const size_t set = at + reader.u16(at + 10 + 2 * i);
    const uint16_t count = reader.u16(set);
    std::vector<PairValue> values;
    for (size_t j = 0; j < count; ++j) {
      const size_t record = set + 2 + j * record_size;
      // The extra 2 skips the glyph number. A pair without an x-advance is still stored, as 0,
      // because finding it must end the search in its lookup.
      values.push_back({reader.u16(record), advance ? reader.i16(record + 2 + *advance) : int16_t{0}});
    }
    // Sets must already be in glyph order; sorting keeps a careless font's lookups right.
    std::ranges::stable_sort(values, {}, &PairValue::second);
    pairs.sets.push_back(std::move(values));
  }
  return pairs;
}

std::expected<Subtable, std::string> read_class_pairs(Reader& reader, size_t at, std::vector<Range> coverage,
                                                      uint16_t format1, uint16_t format2) {
  auto first_classes = read_class_def(reader, at + reader.u16(at + 8));
  if (!first_classes) return std::unexpected(first_classes.error());
  auto second_classes = read_class_def(reader, at + reader.u16(at + 10));
  if (!second_classes) return std::unexpected(second_classes.error());
  const uint16_t first_count = reader.u16(at + 12);
  const uint16_t second_count = reader.u16(at + 14);
  // Keeps every cell that `apply` can compute inside the matrix, class 0 included.
  if (highest_class(*first_classes) >= first_count || highest_class(*second_classes) >= second_count) {
    return std::unexpected(fmt::format("a class lies outside its {} x {} matrix", first_count, second_count));
  }
  const size_t record_size = value_record_size(format1) + value_record_size(format2);
  const size_t cells = size_t{first_count} * second_count;
  // Check the matrix fits before reserving room for it: the counts alone could ask for gigabytes.
  if (!reader.fits(at + 16, cells * record_size)) return std::unexpected(std::string("the class matrix is cut short"));
  const std::optional<size_t> advance = x_advance_offset(format1);
  ClassPairs pairs{.coverage = std::move(coverage),
                   .first_classes = std::move(*first_classes),
                   .second_classes = std::move(*second_classes),
                   .second_class_count = second_count,
                   .x_advances = std::vector<int16_t>(cells, 0)};
  // Without an x-advance the matrix stays all zero, yet the subtable still applies to the glyphs
  // it covers.
  if (advance) {
    for (size_t cell = 0; cell < cells; ++cell) {
      pairs.x_advances[cell] = reader.i16(at + 16 + cell * record_size + *advance);
    }
  }
  return pairs;
}

// Both pair formats begin with the same four 16-bit fields, so these are read here before the
// format decides who reads the rest.
std::expected<Subtable, std::string> read_pair_adjustment(Reader& reader, size_t at) {
  const uint16_t format = reader.u16(at);
  auto coverage = read_coverage(reader, at + reader.u16(at + 2));
  if (!coverage) return std::unexpected(coverage.error());
  const uint16_t format1 = reader.u16(at + 4);
  const uint16_t format2 = reader.u16(at + 6);
  if (format == 1) return read_glyph_pairs(reader, at, std::move(*coverage), format1, format2);
  if (format == 2) return read_class_pairs(reader, at, std::move(*coverage), format1, format2);
  return std::unexpected(fmt::format("pair adjustment format {} is unknown", format));
}

// The pair-adjustment subtables of one lookup; other lookup types give none.
std::expected<std::vector<Subtable>, std::string> read_lookup(Reader& reader, size_t at) {
  std::vector<Subtable> subtables;
  const uint16_t type = reader.u16(at);
  const uint16_t count = reader.u16(at + 4);
  for (size_t i = 0; i < count; ++i) {
    size_t subtable = at + reader.u16(at + 6 + 2 * i);
    uint16_t subtable_type = type;
    if (type == EXTENSION) {
      if (reader.u16(subtable) != 1) return std::unexpected(std::string("extension format is unknown"));
      subtable_type = reader.u16(subtable + 2);
      // The inner offset counts from the extension subtable itself, so it is added to `subtable`
      // rather than to the lookup's start.
      subtable += reader.u32(subtable + 4);
    }
    // Skipping isn't an error: a lookup with no pair adjustments yields an empty list, which
    // `parse` drops.
    if (subtable_type != PAIR_ADJUSTMENT) continue;
    auto read = read_pair_adjustment(reader, subtable);
    if (!read) return std::unexpected(fmt::format("subtable {}: {}", i, read.error()));
    subtables.push_back(std::move(*read));
  }
  return subtables;
}

// The lookup indices of every 'kern' feature, in table order without repeats.
std::vector<uint16_t> kern_lookups(Reader& reader, size_t features) {
  std::vector<uint16_t> lookups;
  const uint16_t count = reader.u16(features);
  for (size_t i = 0; i < count; ++i) {
    const size_t record = features + 2 + 6 * i;
    if (reader.u32(record) != KERN_TAG) continue;
    const size_t feature = features + reader.u16(record + 4);
    const uint16_t lookup_count = reader.u16(feature + 2);
    for (size_t j = 0; j < lookup_count; ++j) lookups.push_back(reader.u16(feature + 4 + 2 * j));
  }
  // `unique` removes just neighbouring repeats, so sorting comes first. A lookup named by two kern
  // features would otherwise be counted twice in `pair`.
  std::ranges::sort(lookups);
  const auto repeats = std::ranges::unique(lookups);
  lookups.erase(repeats.begin(), repeats.end());
  return lookups;
}

// Whether the subtable covers the pair and, when it does, the adjustment it gives.
std::optional<int32_t> apply(const GlyphPairs& pairs, uint32_t left, uint32_t right) {
  const std::optional<uint32_t> index = coverage_index(pairs.coverage, left);
  if (!index) return std::nullopt;
  const std::vector<PairValue>& set = pairs.sets[*index];
  // The stable sort kept file order among equal glyphs, so a repeated pair resolves to its first
  // record.
  const auto found = std::ranges::lower_bound(set, right, {}, [](const PairValue& v) { return uint32_t{v.second}; });
  // An unlisted pair gives nothing rather than 0, which lets a later subtable of the same lookup
  // supply the value.
  if (found == set.end() || found->second != right) return std::nullopt;
  return found->x_advance;
}

// A class-pair subtable applies to every pair whose first glyph it covers, class 0 included.
std::optional<int32_t> apply(const ClassPairs& pairs, uint32_t left, uint32_t right) {
  if (!coverage_index(pairs.coverage, left)) return std::nullopt;
  // Cells run row by row, one row per first class: with 3 second classes, classes 2 and 1 select
  // cell 2 * 3 + 1 = 7.
  const size_t cell = size_t{class_of(pairs.first_classes, left)} * pairs.second_class_count +
                      class_of(pairs.second_classes, right);
  return pairs.x_advances[cell];
}

}  // namespace

std::expected<GposKerning, std::string> GposKerning::parse(std::span<const uint8_t> gpos) {
  Reader reader(gpos);
  // Step 1: the header, which points at the feature and lookup lists.
  const uint16_t major = reader.u16(0);
  if (major != 1) return std::unexpected(fmt::format("GPOS version {} is unknown", major));
  const size_t features = reader.u16(6);
  const size_t lookups = reader.u16(8);
  if (reader.overran()) return std::unexpected(std::string("GPOS header is cut short"));

  // Step 2: the lookups the 'kern' feature names.
  const std::vector<uint16_t> indices = kern_lookups(reader, features);
  // Tested before any index is used, since a cut list would have supplied zeros that look like
  // lookup 0.
  if (reader.overran()) return std::unexpected(std::string("GPOS feature list is cut short"));

  // Step 3: their pair adjustments, lookup by lookup.
  GposKerning kerning;
  const uint16_t lookup_count = reader.u16(lookups);
  for (uint16_t index : indices) {
    if (index >= lookup_count) {
      return std::unexpected(fmt::format("GPOS 'kern' names lookup {} of {}", index, lookup_count));
    }
    auto subtables = read_lookup(reader, lookups + reader.u16(lookups + 2 + 2 * size_t{index}));
    if (!subtables) return std::unexpected(fmt::format("GPOS lookup {} {}", index, subtables.error()));
    // Zeros read past the end can form a plausible subtable, so the lookup is kept only after this
    // test.
    if (reader.overran()) return std::unexpected(fmt::format("GPOS lookup {} is cut short", index));
    if (!subtables->empty()) kerning.lookups_.push_back(std::move(*subtables));
  }
  return kerning;
}

// The sum is in font design units, which `Face::kerning` scales to pixels; a pair that no subtable
// covers gives 0.
int32_t GposKerning::pair(uint32_t left, uint32_t right) const {
  int32_t total = 0;
  for (const std::vector<Subtable>& lookup : lookups_) {
    for (const Subtable& subtable : lookup) {
      const std::optional<int32_t> applied =
          std::visit([&](const auto& pairs) { return apply(pairs, left, right); }, subtable);
      if (applied) {
        total += *applied;
        // The first subtable that applies settles its lookup, even with 0. If one gives -40 and a
        // later one would give -20, the lookup adds -40; another lookup giving 5 makes the total
        // -35.
        break;
      }
    }
  }
  return total;
}

}  // namespace orvane::text
