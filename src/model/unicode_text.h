#pragma once
// Small Unicode checks on UTF-8 text.

#include <string>
#include <string_view>

namespace orvane::model {

/// True when the bytes are well-formed UTF-8.
bool valid_utf8(std::string_view text);
/// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string replace_invalid_utf8(std::string_view text);
/// The text without leading Unicode white space.
std::string_view trim_start(std::string_view text);
/// The text without trailing Unicode white space.
std::string_view trim_end(std::string_view text);
/// The text without white space at either end.
inline std::string_view trim(std::string_view text) { return trim_end(trim_start(text)); }

}  // namespace orvane::model
