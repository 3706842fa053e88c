#pragma once
// The one UTF-8 walker: every reader of outside text (names, presets, state entries, key
// names) decodes through it, so they all agree on what is well-formed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::base {

/// The code point at the start of some text and the bytes it takes.
struct Decoded {
  /// The scalar value, or -1 for a byte that starts no well-formed sequence.
  int32_t code_point = -1;
  /// At least 1, so a walk always advances.
  size_t length = 1;
};

/// Decodes the sequence at the start of `text`, which must not be empty. Overlong forms,
/// surrogates and values past U+10FFFF are ill-formed.
Decoded decode_utf8(std::string_view text);

/// Calls `f(code_point, begin, end)` for each code point with its byte range until `f`
/// returns false; an ill-formed byte stands for itself as code point -1.
template <typename F>
void each_code_point(std::string_view text, F f) {
  size_t at = 0;
  while (at < text.size()) {
    const Decoded decoded = decode_utf8(text.substr(at));
    if (!f(decoded.code_point, at, at + decoded.length)) return;
    at += decoded.length;
  }
}

/// Appends the UTF-8 form of `code_point`; a surrogate or a value past U+10FFFF appends U+FFFD.
void append_utf8(std::string& out, char32_t code_point);

/// True when the bytes are well-formed UTF-8.
bool valid_utf8(std::string_view text);
/// The text with every ill-formed UTF-8 sequence replaced by U+FFFD.
std::string replace_invalid_utf8(std::string_view text);

}  // namespace orvane::base
