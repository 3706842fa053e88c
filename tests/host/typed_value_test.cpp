// Values typed on the command line: whole numbers go straight to the plug-in, text with a
// unit or a label goes to the plug-in's own reader, and numbers it would misread are refused.

#include "host/typed_value.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace typed_value_test {

using orvane::host::read_number;
using orvane::host::read_typed_value;

TEST(TypedValue, NumbersTextAndRefusals) {
  struct Row {
    const char* text;
    std::optional<double> number;   // a plain number
    const char* refusal = nullptr;  // or why it is refused; neither: text for the plug-in
  };
  const Row rows[] = {
      {"3", 3.0},
      {"-6.5", -6.5},
      {"+2", 2.0},
      {" 4", 4.0},
      {"1e3", 1000.0},
      {"2.5E-1", 0.25},
      {"Linked", std::nullopt},
      {"250ms", std::nullopt},
      {"-6 dB", std::nullopt},
      {"50 %", std::nullopt},
      {"3 bits", std::nullopt},
      {"inf", std::nullopt},
      {"-inf", std::nullopt},
      {"1e999", std::nullopt, "is out of range"},
      {"-1e999", std::nullopt, "is out of range"},
      {"1e-999", std::nullopt, "is out of range"},
      {"1e999ms", std::nullopt, "is out of range"},
      {"1e", std::nullopt, "is not a value"},
      {"2e+", std::nullopt, "is not a value"},
      {"6e-1dB", std::nullopt, "is not a value"},
      {"0x10", std::nullopt, "is not a value"},
      {"3,5", std::nullopt, "is not a value"},
      {"1.2.3", std::nullopt, "is not a value"},
      {"1/2", std::nullopt, "is not a value"},
      {"7-", std::nullopt, "is not a value"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const auto read = read_typed_value(row.text);
    if (row.refusal != nullptr) {
      ASSERT_FALSE(read);
      EXPECT_EQ(read.error(), row.refusal);
      continue;
    }
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, row.number);
  }
}

TEST(TypedValue, WholeFiniteNumbersOnly) {
  struct Row {
    const char* text;
    std::optional<double> number;
  };
  const Row rows[] = {
      {"1.5", 1.5}, {"0", 0.0}, {"1e15", 1e15}, {"1e999", std::nullopt}, {"inf", std::nullopt},
      {"nan", std::nullopt}, {"2s", std::nullopt}, {"", std::nullopt}, {" 1", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(read_number(row.text), row.number);
  }
}

}  // namespace typed_value_test
