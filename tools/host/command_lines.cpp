#include "host/command_lines.h"

#include <cstdint>
#include <utility>

namespace orvane::host {
namespace {

// Drops a character the cut split in two, so the kept text stays valid UTF-8 where the
// line was.
void drop_split_character(std::string& text) {
  size_t lead = text.size();
  while (lead > 0 && (static_cast<uint8_t>(text[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead == 0) return;  // no lead byte at all: nothing of a character to keep whole
  const auto first = static_cast<uint8_t>(text[lead - 1]);
  const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  if (text.size() - (lead - 1) < length) text.resize(lead - 1);
}

}  // namespace

std::vector<CommandLine> CommandLines::feed(std::string_view bytes) {
  std::vector<CommandLine> lines;
  for (const char c : bytes) {
    if (c == '\n') {
      if (pending_.cut) drop_split_character(pending_.text);
      lines.push_back(std::exchange(pending_, {}));
    } else if (pending_.text.size() < KEPT) {
      pending_.text += c;
    } else {
      pending_.cut = true;
    }
  }
  return lines;
}

}  // namespace orvane::host
