#include "model/preset.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "model/preset_number.h"
#include "model/preset_version.h"
#include "support/test_table.h"

namespace orvane::model {
namespace {

using testing::TABLE;

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();

// Plain == would call 0.0f and -0.0f equal; their patterns, 0x00000000 and 0x80000000, differ.
uint32_t bits(float v) { return std::bit_cast<uint32_t>(v); }

// Same float, or both NaN: the one spelling of NaN drops its payload.
bool same_value(float a, float b) { return (std::isnan(a) && std::isnan(b)) || bits(a) == bits(b); }

// Compares by index, so order and repeated ids count. The size check guards the indexing, but a
// failed ASSERT returns from this helper only and the calling test goes on.
void expect_same_values(const std::vector<PresetValue>& got, const std::vector<PresetValue>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].id, want[i].id);
    EXPECT_TRUE(same_value(got[i].value, want[i].value)) << got[i].value << " vs " << want[i].value;
  }
}

TEST(PresetText, WritesTheCanonicalForm) {
  Preset preset;
  preset.name = "Lead #2";
  preset.product = "Ostrel";
  preset.version = " 0.3.1 ";
  // Text is flattened to one line when written, and this one has nothing left, so no category line
  // appears in the output.
  preset.category = "\n\n";
  preset.comment = "first\r\n  second  \nthird";
  // The ids are unsorted and repeat, and the output keeps them that way. Id 99 isn't in TABLE, so
  // its line gets no label; id 4 with 2.0 picks the third Mode label, High.
  preset.values = {{1, 0.5f}, {4, 2.0f}, {3, 1.0f}, {2, -0.0f}, {99, 100.0f}, {1, 0.0001f},
                   {1, NAN_F}, {1, INF}, {1, -INF}, {1, 3.4028235e38f}, {1, 1e-45f}};
  // Floats are written without an exponent, however long that gets: 3.4028235e38 becomes 34028235
  // followed by 31 zeros.
  EXPECT_EQ(preset.to_text(TABLE),
            "# orvane preset\n"
            "format = 1\n"
            "product = Ostrel\n"
            "version = 0.3.1\n"
            "name = Lead #2\n"
            "comment = first second third\n"
            "p1 = 0.5  # Level\n"
            "p4 = 2  # Mode: High\n"
            "p3 = 1  # Power: On\n"
            "p2 = -0  # Pan\n"
            "p99 = 100\n"
            "p1 = 0.0001  # Level\n"
            "p1 = NaN  # Level\n"
            "p1 = inf  # Level\n"
            "p1 = -inf  # Level\n"
            "p1 = 340282350000000000000000000000000000000  # Level\n"
            "p1 = 0.000000000000000000000000000000000000000000001  # Level\n");
}

TEST(PresetText, WritingThenReadingGivesThePresetBack) {
  Preset preset;
  preset.name = "  Warm\nPad  ";
  preset.author = "me";
  preset.category = " \r\n ";
  preset.comment = "a # b = c";
  // Covers the largest 32-bit id, a subnormal (1e-40), a repeated id and a value with no exact
  // binary form (0.1).
  preset.values = {{7, -1.5f}, {0, 1e-40f}, {4294967295u, NAN_F}, {7, 0.1f}, {1, -INF}};
  const auto back = Preset::parse(preset.to_text(TABLE));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->name, "Warm Pad");
  EXPECT_EQ(back->author, "me");
  EXPECT_EQ(back->comment, "a # b = c");
  // A blank category is never written, so it comes back as absent rather than as an empty string.
  EXPECT_EQ(back->category, std::nullopt);
  EXPECT_EQ(back->product, std::nullopt);
  expect_same_values(back->values, preset.values);
}

TEST(PresetText, EveryFloatSurvivesWritingAndReading) {
  // The fixed seed gives the same sequence on each run, so a failing pattern can be reproduced.
  std::mt19937 random(12345);
  for (int i = 0; i < 200000; ++i) {
    // Patterns 0 to 999 are zero and the smallest subnormals (pattern 1 is about 1.4e-45), which
    // random draws would hardly ever hit. The random ones also reach negatives, infinities and
    // NaNs.
    const uint32_t pattern = i < 1000 ? static_cast<uint32_t>(i) : static_cast<uint32_t>(random());
    const float value = std::bit_cast<float>(pattern);
    const std::string text = write_float(value);
    // read_float accepts exponents, so the round trip alone wouldn't notice one in the written
    // text.
    ASSERT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    const auto back = read_float(text);
    ASSERT_TRUE(back) << text;
    ASSERT_TRUE(same_value(*back, value)) << std::hex << pattern << " wrote " << text;
  }
}

struct ParseRow {
  const char* text;
  const char* name;
  std::vector<PresetValue> values;
};

TEST(PresetParse, ReadsLenientText) {
  // Ids are read as numbers: p01 and p+1 both mean id 1 and stay two entries, while a repeated
  // name is replaced by the later line. A # cuts off the rest of a parameter's value but is kept
  // inside a name.
  const ParseRow rows[] = {
      {"name=Lead", "Lead", {}},
      {"   name   =   Lead   \n", "Lead", {}},
      {"name = Lead # 2 = x\n", "Lead # 2 = x", {}},
      {"name =", "", {}},
      {"name = a\nname = b\n", "b", {}},
      {"p1 = 0.5  # Level\nname = x\n\n#only a comment\n", "x", {{1, 0.5f}}},
      {"name = x\np01 = 1\np+1 = 2\np4294967295 = 3\n", "x", {{1, 1}, {1, 2}, {4294967295u, 3}}},
      {"# orvane preset\r\nformat = 1\r\nname = A\r\np2 = 1e3\r\n", "A", {{2, 1000}}},
      {"format = +01\nname = x", "x", {}},
      // Editors on other systems start UTF-8 files with a byte-order mark.
      {"\xEF\xBB\xBFname = Lead\n", "Lead", {}},
      {"\xEF\xBB\xBF# orvane preset\r\nformat = 1\r\nname = A\r\np2 = 3\r\n", "A", {{2, 3}}},
      {"name = x\np1 = nan\np2 = -Infinity\np3 = +.5\np4 = 5.\np5 = -0\n", "x",
       {{1, NAN_F}, {2, -INF}, {3, 0.5f}, {4, 5.0f}, {5, -0.0f}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const auto preset = Preset::parse(row.text);
    ASSERT_TRUE(preset) << preset.error();
    EXPECT_EQ(preset->name, row.name);
    expect_same_values(preset->values, row.values);
  }
}

TEST(PresetParse, TextKeysKeepHashesAndLastOneWins) {
  // Version "1" is stored as it stands; its form is judged later, by AppVersion::accepts.
  const auto preset = Preset::parse(
      "name = x\nproduct = A\nproduct = B # not a comment\nversion = 1\ncategory = c\nauthor = d\ncomment =\n");
  ASSERT_TRUE(preset) << preset.error();
  EXPECT_EQ(preset->product, "B # not a comment");
  EXPECT_EQ(preset->version, "1");
  EXPECT_EQ(preset->category, "c");
  EXPECT_EQ(preset->author, "d");
  // A key with nothing after the = is present with an empty string, which differs from a missing
  // key's nullopt.
  EXPECT_EQ(preset->comment, "");
}

TEST(PresetParse, FailsOnTheFirstBadLine) {
  // Starts with the quote that closes the key each row opens.
  const std::string unknown_tail =
      "\" (expected `format`, `product`, `version`, `name`, `category`, `author`, `comment` or `p<id>`)";
  const std::pair<const char*, std::string> rows[] = {
      {"", "no `name = ...` line"},
      {"p1 = 1\n", "no `name = ...` line"},
      {"foo # = bar", "line 1: expected `key = value`, found \"foo\""},
      {"# orvane preset\nlone word\nname = x", "line 2: expected `key = value`, found \"lone word\""},
      {"\n\r\n# c\nname = a\nx\n", "line 5: expected `key = value`, found \"x\""},
      {"name = x\nP1 = 1", "line 2: unknown key \"P1" + unknown_tail},
      {"p = 1\nname = x", "line 1: unknown key \"p" + unknown_tail},
      {"p+ = 1", "line 1: unknown key \"p+" + unknown_tail},
      {"p-1 = 1", "line 1: unknown key \"p-1" + unknown_tail},
      {"p++1 = 1", "line 1: unknown key \"p++1" + unknown_tail},
      {"p4294967296 = 1", "line 1: unknown key \"p4294967296" + unknown_tail},
      {"Name = x", "line 1: unknown key \"Name" + unknown_tail},
      // Only one mark, and only at the very start, is a byte-order mark; any other is text.
      {"\xEF\xBB\xBF\xEF\xBB\xBFname = x", "line 1: unknown key \"\xEF\xBB\xBFname" + unknown_tail},
      {"name = x\n\xEF\xBB\xBFp1 = 1", "line 2: unknown key \"\xEF\xBB\xBFp1" + unknown_tail},
      {"p1 = 0,5", "line 1: \"0,5\" is not a number"},
      {"p1 = ", "line 1: \"\" is not a number"},
      {"format = 2\nname = x", "line 1: preset format \"2\" is not supported (this build reads format 1)"},
      {"name = x\nformat = 1.0", "line 2: preset format \"1.0\" is not supported (this build reads format 1)"},
      {"format = 4294967297", "line 1: preset format \"4294967297\" is not supported (this build reads format 1)"},
  };
  for (const auto& [text, message] : rows) {
    SCOPED_TRACE(text);
    const auto preset = Preset::parse(text);
    ASSERT_FALSE(preset);
    EXPECT_EQ(preset.error(), message);
  }
}

TEST(PresetNumber, ReadsTheNumberSyntaxOnly) {
  // Too large gives infinity and too small gives a signed zero; neither is an error. Size is
  // judged on digits and exponent together: 0.0000000001e50 is 1e40, beyond the float range.
  // Halfway cases round to the even neighbour: 16777217 lies between 16777216 and 16777218 and
  // goes down, while 16777219 goes up to 16777220.
  const std::pair<const char*, float> good[] = {
      {"1e3", 1000.0f},        {"1E+3", 1000.0f},      {"-2.5e-1", -0.25f},       {"007", 7.0f},
      {"16777217", 16777216.0f}, {"16777219", 16777220.0f}, {"1e39", INF},         {"-1e39", -INF},
      {"1e-50", 0.0f},         {"-1e-50", -0.0f},      {"1e99999999999999999999", INF},
      {"0.00000000000000000000000000000000000000000000140129846432481707092372994", 1e-45f},
      {"1000000000000000000000000000000000000000000000e-100", 0.0f},
      {"0.0000000001e50", INF},      {"iNf", INF},
  };
  for (const auto& [text, value] : good) {
    SCOPED_TRACE(text);
    const auto read = read_float(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(bits(*read), bits(value));
  }
  // The whole string must be a number. Surrounding spaces are refused here, so a caller has to
  // trim first, and hex and nan(1), which strtof would take, are refused too.
  for (const char* bad : {"", "+", "-", ".", "e5", "1e", "1e+", "1..2", "1.2.3", "0x10", "nan(1)", "infinit",
                          "1 ", " 1", "1f", "--1", "+-1", "inf1", "1e5.5", "١"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(read_float(bad));
  }
}

TEST(PresetValues, ValuesForClampsAndDefaults) {
  Preset preset;
  // With nothing stored, the result is each parameter's default, in table order.
  EXPECT_EQ(preset.values_for(TABLE), (std::vector<float>{5, 0, 0, 1, 0}));
  // For a repeated id the first value wins, unlike repeated text keys: id 1 takes 12, clamped to
  // Level's maximum of 10, and not the later 3. Id 77 isn't in the table and is ignored. Stepped
  // and toggle values are rounded, 1.6 to 2 and 0.4 to 0, and NaN passes through the clamp.
  preset.values = {{1, 12.0f}, {4, 1.6f}, {1, 3.0f}, {77, 9.0f}, {3, 0.4f}, {2, NAN_F}};
  const auto values = preset.values_for(TABLE);
  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(values[0], 10.0f);
  EXPECT_TRUE(std::isnan(values[1]));
  EXPECT_EQ(values[2], 0.0f);
  EXPECT_EQ(values[3], 2.0f);
  EXPECT_EQ(values[4], 0.0f);
}

TEST(PresetValues, CaptureTakesTheShorterLength) {
  const float current[] = {1, 2, 3};
  const Preset preset = Preset::capture("Init", TABLE, current);
  EXPECT_EQ(preset.name, "Init");
  // Each value is paired with the id of the parameter at its position; the two parameters without
  // a value get no entry.
  expect_same_values(preset.values, {{1, 1}, {2, 2}, {3, 3}});
  EXPECT_FALSE(preset.product || preset.version || preset.category || preset.author || preset.comment);
  const float many[] = {1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(Preset::capture("x", TABLE, many).values.size(), TABLE.size());
}

TEST(PresetText, OneLineFlattens) {
  // A run of line breaks, with the blanks around it, becomes one space; blanks inside a line stay,
  // as in "a  b".
  const std::pair<const char*, const char*> rows[] = {
      {"a\nb", "a b"}, {"  a \r\n\r\n b  ", "a b"}, {"\n \r \n", ""}, {"a\rb", "a b"}, {"a  b", "a  b"}, {"", ""},
  };
  for (const auto& [text, flat] : rows) EXPECT_EQ(one_line(text), flat) << text;
}

TEST(PresetVersion, MajorMinorNeedsThreeNumericPieces) {
  using MM = std::optional<std::pair<uint64_t, uint64_t>>;
  // Pieces are split at '-' and '+' as well as '.', and anything after the third is ignored. The
  // first three must be plain digits that fit 64 bits: one above UINT64_MAX is refused, not
  // wrapped.
  const std::pair<const char*, MM> rows[] = {
      {"1.2.3-beta", MM{{1, 2}}}, {"1.2.3.4", MM{{1, 2}}},  {" 0.3.1 ", MM{{0, 3}}},
      {"1+2-3", MM{{1, 2}}},      {"18446744073709551615.0.0", MM{{UINT64_MAX, 0}}},
      {"1.2", std::nullopt},      {"1.2.3x", std::nullopt}, {"+1.2.3", std::nullopt},
      {"v1.2.3", std::nullopt},   {"1.2.", std::nullopt},   {"18446744073709551616.0.0", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, want] : rows) EXPECT_EQ(major_minor(text), want) << text;
}

TEST(PresetVersion, AcceptsOnlyTheSameSeries) {
  const AppVersion app{"Ostrel", "0.3.1"};
  using Opt = std::optional<std::string>;
  struct Row {
    Opt product;
    Opt version;
    std::optional<std::string> refusal;
  };
  // Only major and minor must match, so 0.3.1 takes the later 0.3.9. Product names are compared
  // without case or outer spaces. A missing product counts as this one and a missing version as
  // 0.1.0, which is why the fourth row is refused.
  const Row rows[] = {
      {"oSTREL", "0.3.9", std::nullopt},
      {std::nullopt, " 0.3.0-rc1 ", std::nullopt},
      {" Ostrel ", "0.4.0", "it was made by Ostrel 0.4.0; this is 0.3.1, which reads 0.3.x"},
      {std::nullopt, std::nullopt, "it was made by Ostrel 0.1.0; this is 0.3.1, which reads 0.3.x"},
      {" Other ", "0.3.1", "it is a Other preset, not Ostrel"},
      {"Ostrel\u0130", "0.3.1", "it is a Ostrel\u0130 preset, not Ostrel"},
      {"Ostrel", " 0.3 ", "its version \u201c0.3\u201d isn't major.minor.patch"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.version.value_or("(none)"));
    const auto verdict = app.accepts(row.product, row.version);
    if (row.refusal) {
      ASSERT_FALSE(verdict);
      EXPECT_EQ(verdict.error(), *row.refusal);
    } else {
      EXPECT_TRUE(verdict) << verdict.error();
    }
  }
}

}  // namespace
}  // namespace orvane::model
