#include "model/param.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvane::model {
namespace param_test {

constexpr std::string_view STEREO[] = {"Mono", "Separate", "Linked"};

float pow10(float x) { return std::pow(10.0f, x); }
// The floor keeps log10 finite: 0 becomes -6, which Gamma's range then cuts to -1.
float log10_floored(float y) { return std::log10(std::fmax(y, 0.000001f)); }

constexpr ParamSpec GAIN{.name = "Gain", .unit = "dB", .min = 0, .max = 20, .default_value = 0, .id = 1, .decimals = 1};
constexpr ParamSpec DECAY{.taper = Taper::skew(70.71068f), .name = "Decay", .unit = "ms", .min = 1, .max = 5000, .default_value = 115, .id = 9};
constexpr ParamSpec SMOOTHING{.taper = Taper::skew(20.0f), .name = "Smoothing", .unit = "%", .min = 0, .max = 100, .id = 5};
// A skew taper puts the given value at position 0.5. Here 4 is the geometric mean of 1 and 16, so
// each quarter of the way doubles the value: 1, 2, 4, 8, 16.
constexpr ParamSpec BITS{.taper = Taper::skew(4.0f), .name = "Bits", .unit = "bits", .min = 1, .max = 16, .default_value = 4, .id = 4, .decimals = 1};
constexpr ParamSpec MODE{.kind = ParamKind::stepped(STEREO), .name = "Stereo", .min = 0, .max = 2, .default_value = 2, .id = 8};
constexpr ParamSpec SWITCH{.kind = ParamKind::toggle(), .name = "Switch", .min = 0, .max = 1, .id = 2};
// Stored values are exponents: -1 to 1 is shown as 0.10 to 10.00.
const ParamSpec GAMMA{.taper = Taper::bipolar(), .name = "Gamma", .to_display = pow10, .from_display = log10_floored,
                      .min = -1, .max = 1, .id = 3, .decimals = 2};
constexpr ParamSpec MIRROR{.taper = Taper::mirror_skew(10.0f), .name = "Pan", .min = -100, .max = 100, .id = 11};

struct TaperRow {
  const ParamSpec* param_spec;
  float position;
  float value;
};

TEST(ParamSpecTaper, DenormalizeHitsTheTaperPoints) {
  // Smoothing starts at 0, which a purely logarithmic curve cannot reach. Positions outside 0 to 1
  // are clamped, and Mode at 0.3 gives 0.6, rounded to 1.
  const TaperRow rows[] = {
      {&DECAY, 0.5f, 70.71068f}, {&DECAY, 1.0f, 5000.0f}, {&DECAY, 0.0f, 1.0f},
      {&SMOOTHING, 0.5f, 20.0f}, {&SMOOTHING, 0.25f, 20.0f / 3.0f}, {&SMOOTHING, 1.0f, 100.0f},
      {&BITS, 0.25f, 2.0f},      {&BITS, 0.75f, 8.0f},           {&BITS, 0.5f, 4.0f},
      {&GAIN, 0.25f, 5.0f},      {&GAIN, -3.0f, 0.0f},           {&GAIN, 7.0f, 20.0f},
      {&MODE, 0.3f, 1.0f},       {&MIRROR, 0.5f, 0.0f},          {&MIRROR, 1.0f, 100.0f},
      {&MIRROR, 0.0f, -100.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.param_spec->name) + " at " + std::to_string(row.position));
    // The tolerance is relative for large values, 5 at 5000, and a flat 0.001 for values up to 1.
    EXPECT_NEAR(row.param_spec->denormalize(row.position), row.value, 1e-3f * std::fmax(1.0f, std::fabs(row.value)));
  }
}

TEST(ParamSpecTaper, NormalizeInvertsDenormalize) {
  // Mode and Switch are left out because rounding loses the position.
  for (const ParamSpec* param_spec : {&GAIN, &DECAY, &SMOOTHING, &BITS, &GAMMA, &MIRROR}) {
    for (int i = 0; i <= 20; ++i) {
      const float p = static_cast<float>(i) / 20.0f;
      SCOPED_TRACE(std::string(param_spec->name) + " at " + std::to_string(p));
      EXPECT_NEAR(param_spec->normalize(param_spec->denormalize(p)), p, 1e-4f);
    }
  }
  EXPECT_NEAR(DECAY.normalize(115.0f), 0.557f, 1e-3f);
  EXPECT_EQ(SMOOTHING.normalize(0.0f), 0.0f);
}

TEST(ParamSpecTaper, EmptyRangeNormalizesToZero) {
  constexpr ParamSpec fixed{.name = "Fixed", .min = 3, .max = 3};
  EXPECT_EQ(fixed.normalize(3.0f), 0.0f);
  EXPECT_EQ(fixed.normalize(100.0f), 0.0f);
}

TEST(ParamSpecClamp, PullsIntoRangeAndRoundsLabelledKinds) {
  EXPECT_EQ(GAIN.clamp(25.0f), 20.0f);
  EXPECT_EQ(GAIN.clamp(-1.0f), 0.0f);
  EXPECT_EQ(GAIN.clamp(3.25f), 3.25f);
  EXPECT_EQ(MODE.clamp(1.5f), 2.0f);  // halves away from zero
  EXPECT_EQ(MODE.clamp(1.49f), 1.0f);
  EXPECT_EQ(MODE.clamp(-7.0f), 0.0f);
  // NaN passes through clamp, so whoever stores the result has to test for it.
  EXPECT_TRUE(std::isnan(GAIN.clamp(std::numeric_limits<float>::quiet_NaN())));
}

struct FormatRow {
  const ParamSpec* param_spec;
  float value;
  const char* text;
};

TEST(ParamSpecFormat, NumbersLabelsAndUnits) {
  // Mode's value is clamped and rounded before the label is chosen: 0.6 gives 1 and -3 gives 0.
  const FormatRow rows[] = {
      {&GAIN, 3.5f, "3.5 dB"},
      {&GAIN, 25.0f, "25.0 dB"},  // no display mapping: shown unclamped
      {&GAIN, 0.05f, "0.1 dB"},   // the float just above 0.05 rounds up, as printf does
      {&GAIN, 0.25f, "0.2 dB"},   // exact halves round to even, as printf does
      {&DECAY, 115.0f, "115 ms"},
      {&GAMMA, 0.0f, "1.00"},
      {&GAMMA, 0.30103f, "2.00"},
      {&GAMMA, 5.0f, "10.00"},  // with a display mapping the value is clamped first
      {&MODE, 2.0f, "Linked"},
      {&MODE, 0.6f, "Separate"},
      {&MODE, -3.0f, "Mono"},
      {&SWITCH, 0.0f, "Off"},
      {&SWITCH, 1.0f, "On"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.param_spec->name) + " " + std::to_string(row.value));
    EXPECT_EQ(row.param_spec->format(row.value), row.text);
  }
}

TEST(ParamSpecFormat, StepWithoutLabelFallsBackToNumber) {
  // static, so that a constexpr spec may refer to the labels.
  static constexpr std::string_view two[] = {"A", "B"};
  constexpr ParamSpec steps{.kind = ParamKind::stepped(two), .name = "Steps", .unit = "x", .min = 0, .max = 4};
  EXPECT_EQ(steps.format(1.0f), "B");
  EXPECT_EQ(steps.format(3.0f), "3 x");
}

struct ParseRow {
  const ParamSpec* param_spec;
  const char* text;
  std::optional<float> value;
};

TEST(ParamSpecParse, LabelsNumbersAndInfinity) {
  // A label must match as a whole, in upper or lower case; otherwise a number at the start is
  // read, mapped by from_display and clamped. For Gamma, -inf ends at the minimum, -1, while Gain,
  // with no mapping, refuses it. The long rows of nines overflow a float and are refused, even
  // with inf after them.
  const ParseRow rows[] = {
      {&MODE, "  LINKED  ", 2.0f},
      {&MODE, "separate", 1.0f},
      {&MODE, "linke", std::nullopt},
      {&MODE, "1", 1.0f},
      {&MODE, "1.6", 2.0f},
      {&SWITCH, "ON", 1.0f},
      {&GAIN, "3.5dB", 3.5f},
      {&GAIN, " 3.5 dB ", 3.5f},
      {&GAIN, "\u00a0\u20037", 7.0f},  // Unicode white space before the number
      {&GAIN, "-12", 0.0f},
      {&GAIN, "99", 20.0f},
      {&GAIN, ".5", 0.5f},
      {&GAIN, "5.", 5.0f},
      {&GAIN, "+4", 4.0f},
      {&GAIN, "1.2.3", std::nullopt},
      {&GAIN, "abc", std::nullopt},
      {&GAIN, "", std::nullopt},
      {&GAIN, "+-5", std::nullopt},
      {&GAIN, "-", std::nullopt},
      {&GAIN, ".", std::nullopt},
      {&GAIN, "inf", std::nullopt},
      {&GAIN, "-inf", std::nullopt},
      {&GAIN, "1e5", 1.0f},  // the exponent is not part of the number
      {&GAIN, "99999999999999999999999999999999999999999999", std::nullopt},
      {&GAMMA, "-inf", -1.0f},
      {&GAMMA, "-INF", -1.0f},
      {&GAMMA, "inf", std::nullopt},
      {&GAMMA, "+inf", std::nullopt},
      {&GAMMA, "0.1", -1.0f},
      {&GAMMA, "10", 1.0f},
      {&GAMMA, "100", 1.0f},
      {&GAMMA, "0", -1.0f},
      {&GAMMA, "5inf", 0.69897f},  // a finite number ignores what follows it
      {&GAMMA, "99999999999999999999999999999999999999999inf", std::nullopt},
      {&DECAY, "250ms", 250.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.param_spec->name) + " \"" + row.text + "\"");
    const auto got = row.param_spec->parse(row.text);
    // ASSERT leaves the test on a mismatch, so row.value is dereferenced only when both sides hold
    // a value.
    ASSERT_EQ(got.has_value(), row.value.has_value());
    if (got) {
      EXPECT_NEAR(*got, *row.value, 1e-5f);
    }
  }
}

TEST(ParamSpecParse, InvalidUtf8IsJustText) {
  // The byte ff is neither white space nor part of a number, so it blocks the 3 behind it but is
  // ignored after one.
  EXPECT_EQ(GAIN.parse("\xff\xfe 3"), std::nullopt);
  EXPECT_EQ(GAIN.parse("3\xff"), 3.0f);
}

TEST(ParamSpecDeathTest, InvertedRangeIsAProgrammingError) {
  constexpr ParamSpec broken{.name = "Broken", .min = 2, .max = 1};
  // Building the spec raises nothing; the check runs when clamp is called.
  EXPECT_DEATH(broken.clamp(1.5f), "min > max");
}

}  // namespace param_test
}  // namespace orvane::model
