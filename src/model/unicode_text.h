#pragma once
// Small text helpers shared by the parameter, preset and library readers: Unicode white
// space, line splitting and the byte-order mark.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace orvane::model {

/// Calls `f(line_number, line)` for each line, numbered from 1, stopping at the first
/// error it returns; a carriage return right before a line feed belongs to the break.
template <typename F>
std::expected<void, std::string> each_line(std::string_view text, F f) {
  size_t number = 0;
  while (!text.empty()) {
    const size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
    if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    if (auto step = f(++number, line); !step) return step;
  }
  return {};
}

/// The text without one leading UTF-8 byte-order mark, which editors on some systems write
/// at the start of a file; a mark anywhere else is text.
inline std::string_view skip_bom(std::string_view text) {
  constexpr std::string_view BOM = "\xEF\xBB\xBF";
  return text.starts_with(BOM) ? text.substr(BOM.size()) : text;
}

/// The text without leading Unicode white space.
std::string_view trim_start(std::string_view text);
/// The text without trailing Unicode white space.
std::string_view trim_end(std::string_view text);
/// The text without white space at either end.
inline std::string_view trim(std::string_view text) { return trim_end(trim_start(text)); }

}  // namespace orvane::model
