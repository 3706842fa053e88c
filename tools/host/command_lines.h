#pragma once
// Command lines read from a stream in pieces, as orvane-host gui takes them on stdin. A
// command is a short word, so each line is kept only as far as a message about it shows
// it and the rest is skipped as it arrives: a line of any length costs a bounded amount of
// memory and time per byte, however it is split into reads.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::host {

/// One line without its line feed: its start, and whether more of it was skipped.
struct CommandLine {
  /// At most `CommandLines::KEPT` bytes, never ending in a split character.
  std::string text;
  bool cut = false;
  bool operator==(const CommandLine&) const = default;
};

/// Splits a stream into command lines.
class CommandLines {
 public:
  /// The most bytes of one line kept.
  static constexpr size_t KEPT = 80;

  /// Takes the stream's next `bytes`; the lines they complete, in order.
  std::vector<CommandLine> feed(std::string_view bytes);

 private:
  CommandLine pending_;
};

}  // namespace orvane::host
