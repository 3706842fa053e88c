// "clap.params" through the real module.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "plugin_fixture.h"

namespace ostrel_test {
namespace {

TEST_F(PluginTest, InfoDescribesTheTableInPlainUnits) {
  EXPECT_EQ(params().count(plugin()), 10u);
  abi::clap_param_info info{};
  ASSERT_TRUE(params().get_info(plugin(), 0, &info));
  EXPECT_EQ(info.id, 1u);
  EXPECT_STREQ(info.name, "Gain");
  EXPECT_STREQ(info.module, "");
  EXPECT_EQ(info.flags, abi::CLAP_PARAM_IS_AUTOMATABLE | abi::CLAP_PARAM_IS_MODULATABLE);
  EXPECT_EQ(info.cookie, nullptr);
  EXPECT_EQ(info.min_value, 0.0);
  EXPECT_EQ(info.max_value, 20.0);
  EXPECT_EQ(info.default_value, 0.0);

  ASSERT_TRUE(params().get_info(plugin(), 7, &info));
  EXPECT_EQ(info.id, 8u);
  EXPECT_STREQ(info.name, "Stereo");
  EXPECT_EQ(info.flags, abi::CLAP_PARAM_IS_STEPPED | abi::CLAP_PARAM_IS_ENUM | abi::CLAP_PARAM_IS_AUTOMATABLE);
  EXPECT_EQ(info.max_value, 2.0);
  EXPECT_EQ(info.default_value, 2.0);

  ASSERT_TRUE(params().get_info(plugin(), 8, &info));
  EXPECT_EQ(info.default_value, 115.0);
  EXPECT_FALSE(params().get_info(plugin(), 10, &info));
  EXPECT_FALSE(params().get_info(plugin(), 0, nullptr));
}

// Id 3 is kept as a base-10 logarithm: 0.30103 prints as "2.00". Gain prints 25.0 although its
// maximum is 20, so the text call does not clamp. A capacity of 1 leaves room for the terminator
// alone and is refused like 0.
TEST_F(PluginTest, ValueToText) {
  struct Row {
    abi::clap_id id;
    double value;
    uint32_t capacity;
    std::optional<const char*> text;
  } rows[] = {
      {8, 1.0, 64, "Separate"},  {3, 0.30103, 64, "2.00"}, {1, 25.0, 64, "25.0 dB"}, {9, 115.0, 64, "115 ms"},
      {6, 1.0, 4, "Sym"},  // a plain byte cut to capacity - 1
      {6, 1.0, 1, std::nullopt}, {6, 1.0, 0, std::nullopt}, {99, 1.0, 64, std::nullopt},
      {abi::CLAP_INVALID_ID, 1.0, 64, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << "id " << row.id << " capacity " << row.capacity);
    char buffer[64];
    // The filler makes a result without its own terminator run on into x characters and fail the
    // compare.
    std::memset(buffer, 'x', sizeof buffer);
    const bool ok = params().value_to_text(plugin(), row.id, row.value, buffer, row.capacity);
    // Stops the test before an empty optional could be dereferenced below.
    ASSERT_EQ(ok, row.text.has_value());
    if (ok) {
      EXPECT_STREQ(buffer, *row.text);
    }
  }
}

// Typed values are clamped, unlike in the other direction: "250" for Gain gives 20. Names match
// without regard to case or surrounding spaces, and "10" for id 3 gives log10(10) = 1. A valid
// leading "3" does not rescue a text whose later bytes are not UTF-8. The "\xff" literal is split
// from "3" because a hex escape would swallow the digit.
TEST_F(PluginTest, TextToValue) {
  struct Row {
    abi::clap_id id;
    const char* text;
    std::optional<double> value;
  } rows[] = {
      {6, "symmetric", 1.0},     {9, "250ms", 250.0},     {1, "250", 20.0}, {8, " linked ", 2.0},
      {3, "10", 1.0},            {2, "on", 1.0},          {99, "1", std::nullopt},
      {1, "loud", std::nullopt}, {1, "\xff" "3", std::nullopt},  // not UTF-8
      {1, "3\xc0\xaf", std::nullopt},                     // overlong encoding
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << "id " << row.id << " text " << row.text);
    double out = -1;
    const bool ok = params().text_to_value(plugin(), row.id, row.text, &out);
    ASSERT_EQ(ok, row.value.has_value());
    if (ok) {
      EXPECT_NEAR(out, *row.value, 1e-6);
    }
  }
  double out = 0;
  EXPECT_FALSE(params().text_to_value(plugin(), 1, nullptr, &out));
}

TEST_F(PluginTest, GetValueStartsAtTheDefaults) {
  // Ids run from 1 to 10, so id - 1 is the table index that get_info expects.
  for (abi::clap_id id = 1; id <= 10; ++id) {
    abi::clap_param_info info{};
    ASSERT_TRUE(params().get_info(plugin(), id - 1, &info));
    double value = -1;
    ASSERT_TRUE(params().get_value(plugin(), id, &value));
    EXPECT_EQ(value, info.default_value) << info.name;
  }
  double value = 0;
  // 0 and 11 are the ids directly outside the range on either side.
  EXPECT_FALSE(params().get_value(plugin(), 0, &value));
  EXPECT_FALSE(params().get_value(plugin(), 11, &value));
}

}  // namespace
}  // namespace ostrel_test
