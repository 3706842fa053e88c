// Command lines on orvane-host gui's stdin: split however the reads fall, and kept only
// as far as a message shows them.

#include "host/command_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace command_lines_test {

using orvane::host::CommandLine;
using orvane::host::CommandLines;

std::vector<CommandLine> fed(const std::vector<std::string>& pieces) {
  CommandLines lines;
  std::vector<CommandLine> all;
  for (const std::string& piece : pieces) {
    for (CommandLine& line : lines.feed(piece)) all.push_back(std::move(line));
  }
  return all;
}

// A stream of `size` bytes of 'x' in reads of 1024 bytes, then a line feed.
std::vector<std::string> long_line(size_t size) {
  std::vector<std::string> pieces(size / 1024, std::string(1024, 'x'));
  pieces.emplace_back(std::string(size % 1024, 'x') + "\n");
  return pieces;
}

TEST(CommandLines, SplitsAtLineFeedsAndKeepsOnlyTheStartOfALongLine) {
  const std::string a79(79, 'a');
  const struct {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<CommandLine> expected;
  } rows[] = {
      {"one command", {"close\n"}, {{"close"}}},
      {"split across reads", {"clo", "se\nreo", "pen\n"}, {{"close"}, {"reopen"}}},
      {"no line feed yet", {"partial"}, {}},
      {"empty lines", {"\n\n"}, {{""}, {""}}},
      {"exactly the kept length", {std::string(80, 'k') + "\n"}, {{std::string(80, 'k')}}},
      {"one byte more", {std::string(81, 'k') + "\n"}, {{std::string(80, 'k'), true}}},
      {"a command with more after it is no command", {"close" + std::string(100, ' ') + "\n"},
       {{"close" + std::string(75, ' '), true}}},
      {"a character the cut would split", {a79 + "\xC3\xA9" + "bbb\n"}, {{a79, true}}},
      {"a character that ends at the cut", {a79 + "b" + "\xC3\xA9\n"}, {{a79 + "b", true}}},
      {"ten megabytes", long_line(10 << 20), {{std::string(80, 'x'), true}}},
      {"the next line after a long one", {std::string(500, 'y') + "\nclose\n"},
       {{std::string(80, 'y'), true}, {"close"}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(fed(row.pieces), row.expected);
  }
}

}  // namespace command_lines_test
