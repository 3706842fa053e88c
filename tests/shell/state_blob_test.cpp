// The state blob codec against the test strip's table: the byte layout hosts store, older
// versions, and blobs that are short, foreign or malformed.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "shell/state_blob.h"
#include "support/test_layout.h"

namespace orvane::shell_test {
namespace state_blob_test {

using namespace orvane::shell;
using orvane::model::UiEntry;
using test_layout::PARAMS;
using Blob = std::vector<uint8_t>;
using Kind = DecodeError::Kind;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr size_t RECORDS_END = 12 + 8 * PARAMS.size();

std::vector<float> defaults() {
  std::vector<float> values;
  for (const auto& param_spec : PARAMS) values.push_back(param_spec.default_value);
  return values;
}

const ParamIds& ids() {
  static const ParamIds IDS = *ParamIds::build(PARAMS);
  return IDS;
}

std::expected<DecodedState, DecodeError> load(const Blob& blob) { return decode(blob, PARAMS, ids()); }

void put_u32(Blob& blob, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) blob.push_back(static_cast<uint8_t>(v >> shift));
}

/// A header by hand, for versions and counts encode never writes.
Blob header(uint32_t version, uint32_t count) {
  Blob blob{'O', 'R', 'V', 'N'};
  put_u32(blob, version);
  put_u32(blob, count);
  return blob;
}

/// The blob of one text as the value of a single entry, raw bytes kept as they are.
Blob with_value(const std::string& value) {
  const std::vector<UiEntry> entries{{"k", value}};
  return encode(PARAMS, defaults(), entries, 1.0f);
}

TEST(StateBlob, FreshSetHasTheDocumentedLayout) {
  const auto blob = encode(PARAMS, defaults(), {}, 1.0f);
  ASSERT_EQ(blob.size(), 8u + 4u + 80u + 4u + 4u);
  const Blob head{'O', 'R', 'V', 'N', 3, 0, 0, 0, 10, 0, 0, 0};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), blob.begin()));
  // Record 8 (Release, id 9, default 115) and the zoom, both little-endian.
  uint32_t id = 0;
  float value = 0.0f;
  std::memcpy(&id, blob.data() + 12 + 8 * 8, 4);
  std::memcpy(&value, blob.data() + 16 + 8 * 8, 4);
  EXPECT_EQ(id, 9u);
  EXPECT_EQ(value, 115.0f);
  const Blob tail{0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), blob.begin() + RECORDS_END));

  const std::vector<UiEntry> entries{{"preset.name", "Warm"}, {"", ""}};
  EXPECT_EQ(encode(PARAMS, defaults(), entries, 1.0f).size(), blob.size() + (2 + 11 + 2 + 4) + (2 + 0 + 2 + 0));
}

TEST(StateBlob, RoundTripKeepsValuesZoomAndEntries) {
  auto values = defaults();
  values[test_layout::index(test_layout::Param::Level)] = 12.5f;
  values[test_layout::index(test_layout::Param::Route)] = 0.0f;
  values[test_layout::index(test_layout::Param::Release)] = 4321.0f;
  const std::vector<UiEntry> entries{
      {"page.main", "1"}, {"preset.name", "K\xC3\xBChl \xF0\x9F\x8E\x9B"}, {"preset.comment", ""}, {"", "x"}};
  const auto state = load(encode(PARAMS, values, entries, 1.5f));
  ASSERT_TRUE(state) << state.error().text();
  EXPECT_EQ(state->version, 3u);
  EXPECT_EQ(state->values, values);
  EXPECT_EQ(state->zoom, 1.5f);
  EXPECT_EQ(state->entries, entries);
}

TEST(StateBlob, OlderVersionsLoadWithoutTheLaterParts) {
  auto values = defaults();
  values[test_layout::index(test_layout::Param::Mix)] = 25.0f;
  const auto current = encode(PARAMS, values, std::vector<UiEntry>{{"preset.name", "x"}}, 2.0f);
  Blob v1(current.begin(), current.begin() + RECORDS_END);
  v1[4] = 1;
  Blob v2(current.begin(), current.begin() + RECORDS_END + 4);
  v2[4] = 2;

  const auto one = load(v1);
  ASSERT_TRUE(one) << one.error().text();
  EXPECT_EQ(one->values, values);
  EXPECT_FALSE(one->zoom);
  EXPECT_FALSE(one->entries);

  const auto two = load(v2);
  ASSERT_TRUE(two) << two.error().text();
  EXPECT_EQ(two->values, values);
  EXPECT_EQ(two->zoom, 2.0f);
  EXPECT_FALSE(two->entries);

  // No records at all: every parameter at its default.
  auto empty = header(2, 0);
  put_u32(empty, std::bit_cast<uint32_t>(1.0f));
  ASSERT_EQ(empty.size(), 16u);
  const auto none = load(empty);
  ASSERT_TRUE(none) << none.error().text();
  EXPECT_EQ(none->values, defaults());
  EXPECT_EQ(none->zoom, 1.0f);
}

TEST(StateBlob, RefusesShortForeignAndFutureBlobs) {
  const auto good = encode(PARAMS, defaults(), std::vector<UiEntry>{{"a", "bc"}, {"d", "e"}}, 1.0f);
  const auto cut = [&](size_t length) { return Blob(good.begin(), good.begin() + static_cast<long>(length)); };
  auto three_for_two = good;
  three_for_two[RECORDS_END + 4] = 3;
  auto record_short = header(1, 11);  // eleven records promised, ten held
  record_short.insert(record_short.end(), good.begin() + 12, good.begin() + RECORDS_END);
  auto bad_magic = good;
  bad_magic[3] = 'X';

  const struct {
    const char* name;
    Blob blob;
    DecodeError error;
    const char* text;
  } rows[] = {
      {"empty", {}, {Kind::BadMagic}, "not orvane state (bad magic)"},
      {"three bytes", {'O', 'R', 'V'}, {Kind::BadMagic}, "not orvane state (bad magic)"},
      {"other magic", bad_magic, {Kind::BadMagic}, "not orvane state (bad magic)"},
      {"magic only", cut(4), {Kind::Truncated}, "state is truncated"},
      {"no count", cut(11), {Kind::Truncated}, "state is truncated"},
      {"version 0", header(0, 0), {Kind::UnsupportedVersion, 0},
       "state version 0 is newer than this build supports (3)"},
      {"version 4", header(4, 0), {Kind::UnsupportedVersion, 4},
       "state version 4 is newer than this build supports (3)"},
      {"version max", header(0xFFFFFFFFu, 0), {Kind::UnsupportedVersion, 0xFFFFFFFFu},
       "state version 4294967295 is newer than this build supports (3)"},
      {"records promised", record_short, {Kind::Truncated}, "state is truncated"},
      {"huge count", header(1, 0xFFFFFFFFu), {Kind::Truncated}, "state is truncated"},
      {"half a record", cut(RECORDS_END - 1), {Kind::Truncated}, "state is truncated"},
      {"no zoom", cut(RECORDS_END + 3), {Kind::Truncated}, "state is truncated"},
      {"no entry count", cut(RECORDS_END + 7), {Kind::Truncated}, "state is truncated"},
      {"key length cut", cut(RECORDS_END + 9), {Kind::Truncated}, "state is truncated"},
      {"key cut", cut(RECORDS_END + 10), {Kind::Truncated}, "state is truncated"},
      {"value cut", cut(RECORDS_END + 14), {Kind::Truncated}, "state is truncated"},
      {"3 entries declared, 2 held", three_for_two, {Kind::Truncated}, "state is truncated"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto state = load(row.blob);
    ASSERT_FALSE(state);
    EXPECT_EQ(state.error(), row.error);
    EXPECT_EQ(state.error().text(), row.text);
  }
  ASSERT_TRUE(load(good));
}

TEST(StateBlob, ForeignIdsAreSkippedAndNonFiniteValuesFallBack) {
  // A table from another build: ids this product lacks, and values hosts should never send.
  std::array<orvane::model::ParamSpec, 6> foreign{};
  const uint32_t foreign_ids[] = {99, 0xFFFFFFFFu, 4, 1, 5, 7};
  for (size_t i = 0; i < foreign.size(); ++i) foreign[i].id = foreign_ids[i];
  const std::vector<float> stored{3.0f, 3.0f, NaN, INF, 50.0f, -INF};

  const auto state = load(encode(foreign, stored, {}, 1.0f));
  ASSERT_TRUE(state) << state.error().text();
  auto expected = defaults();
  expected[test_layout::index(test_layout::Param::Blur)] = 50.0f;
  EXPECT_EQ(state->values, expected);
}

TEST(StateBlob, StoredZoomSnapsToAStep) {
  const struct {
    float stored;
    std::optional<float> zoom;
  } rows[] = {
      {1.37f, 1.25f}, {1.376f, 1.5f}, {0.875f, 0.75f}, {3.0f, 2.0f}, {1.0f, 1.0f}, {NaN, std::nullopt},
      {INF, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stored);
    const auto state = load(encode(PARAMS, defaults(), {}, row.stored));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->zoom, row.zoom);
  }
}

TEST(StateBlob, LongTextsAreCutOnACharacterBoundary) {
  const std::string a(65536, 'a');
  const struct {
    const char* name;
    std::string text;
    size_t kept;
  } rows[] = {
      {"fits exactly", std::string(65535, 'a'), 65535},
      {"plain bytes", a + "bcd", 65535},
      {"two-byte character across the cut", std::string(65534, 'a') + "\xC3\xA9", 65534},
      {"three-byte character across the cut", std::string(65533, 'a') + "\xE2\x82\xAC", 65533},
      {"four-byte character across the cut", std::string(65532, 'a') + "\xF0\x9F\x8E\x9B", 65532},
      {"character ends at the cut", std::string(65531, 'a') + "\xF0\x9F\x8E\x9B" + "z", 65535},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<UiEntry> entries{{row.text, row.text}};
    const auto blob = encode(PARAMS, defaults(), entries, 1.0f);
    EXPECT_EQ(blob.size(), RECORDS_END + 8 + 2 * (2 + row.kept));
    const auto state = load(blob);
    ASSERT_TRUE(state);
    const auto& [key, value] = state->entries->at(0);
    EXPECT_EQ(key, row.text.substr(0, row.kept));
    EXPECT_EQ(value, row.text.substr(0, row.kept));
  }
}

TEST(StateBlob, ReplacedTextThatOutgrowsTheLimitIsCutAgainOnSave) {
  // Each stray byte loads as a three-byte U+FFFD, so a stored text can come back larger
  // than a blob may hold; saving it again must still cut between characters.
  const auto loaded = load(with_value("a" + std::string(30000, '\xFF')));
  ASSERT_TRUE(loaded);
  const std::string& grown = loaded->entries->at(0).second;
  ASSERT_EQ(grown.size(), 1u + 3u * 30000u);
  const auto again = load(encode(PARAMS, loaded->values, *loaded->entries, 1.0f));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->entries->at(0).second, grown.substr(0, 1 + 3 * 21844));
}

TEST(StateBlob, InvalidUtf8BecomesReplacementCharacters) {
  const std::string R = "\xEF\xBF\xBD";
  const struct {
    std::string raw;
    std::string text;
  } rows[] = {
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\x9B", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\x9B"},
      {"a\x80" "b", "a" + R + "b"},           // stray continuation byte
      {"\xC0\xAF", R + R},                    // overlong slash
      {"\xED\xA0\x80", R + R + R},            // surrogate
      {"\xF4\x90\x80\x80", R + R + R + R},    // above U+10FFFF
      {"\xF0\x9F\x8E", R},                    // four-byte sequence cut by the end
      {"\xE2\x82x", R + "x"},                 // three-byte sequence cut by a letter
      {"\xFF\xFE", R + R},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.raw));
    const auto state = load(with_value(row.raw));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->entries->at(0).second, row.text);
  }
}

TEST(StateBlob, EntryBlockReadsOnlyWhatItIsGiven) {
  const auto blob = with_value("v");
  const size_t block = RECORDS_END + 4;
  const auto entries = decode_ui(blob, block);
  ASSERT_TRUE(entries);
  EXPECT_EQ(*entries, (std::vector<UiEntry>{{"k", "v"}}));
  for (const size_t offset : {blob.size(), blob.size() + 1, std::numeric_limits<size_t>::max()}) {
    EXPECT_EQ(decode_ui(blob, offset).error(), DecodeError{Kind::Truncated});
  }
  // Bytes after the last entry are someone else's: they are ignored.
  auto longer = blob;
  longer.insert(longer.end(), {1, 2, 3, 4, 5});
  const auto state = load(longer);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->entries, *entries);
}

TEST(StateBlob, RandomBytesNeverCrash) {
  std::mt19937 rng(20240611);
  Blob noise(1 << 20);
  for (auto& byte : noise) byte = static_cast<uint8_t>(rng());
  EXPECT_EQ(load(noise).error(), DecodeError{Kind::BadMagic});

  // Behind a valid header the noise reaches the record, zoom and entry readers; under the
  // sanitizer build any read past the end faults here.
  for (const uint32_t count : {0u, 1u, 10u, 1000u}) {
    for (int trial = 0; trial < 8; ++trial) {
      auto blob = header(3, count);
      blob.insert(blob.end(), noise.begin() + trial * 4096, noise.begin() + trial * 4096 + 8 * count + 4);
      // Each trial a different entry count, some far beyond the bytes that follow.
      blob.insert(blob.end(), noise.begin() + 65536 + trial * 100000, noise.begin() + 65536 + (trial + 1) * 100000);
      const auto state = load(blob);
      if (state) {
        EXPECT_EQ(state->values.size(), PARAMS.size());
      } else {
        EXPECT_EQ(state.error(), DecodeError{Kind::Truncated});
      }
    }
  }
}

}  // namespace state_blob_test
}  // namespace orvane::shell_test
