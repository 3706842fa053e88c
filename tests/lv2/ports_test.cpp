// Port symbols and URIs: what hosts store in sessions, so they must stay valid and stable.

#include <gtest/gtest.h>

#include <string>

#include "lv2/ports.h"

namespace ostrel_test {
namespace ports_test {

TEST(PortsTest, SymbolsAreValidLv2Symbols) {
  struct Row {
    const char* name;
    const char* symbol;
  };
  const Row rows[] = {
      {"Gain", "gain"},         {"Bit Depth", "bit_depth"}, {"Auto Gain", "auto_gain"},
      {"3 Band", "__band"},     {"Mix-2", "mix_2"},         {"", "_"},
      {"Größe", "gr____e"},  // one underscore a byte
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(orvane::lv2::port_symbol(row.name), row.symbol);
  }
}

TEST(PortsTest, UrisDeriveFromTheProductId) {
  EXPECT_EQ(orvane::lv2::plugin_uri("labs.quenby.ostrel"), "urn:labs.quenby.ostrel");
  EXPECT_EQ(orvane::lv2::ui_uri("labs.quenby.ostrel"), "urn:labs.quenby.ostrel#ui");
  EXPECT_EQ(orvane::lv2::state_key_uri("labs.quenby.ostrel"), "urn:labs.quenby.ostrel#state");
}

}  // namespace ports_test
}  // namespace ostrel_test
