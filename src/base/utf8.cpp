#include "base/utf8.h"

#include <utf8proc.h>

namespace orvane::base {

Decoded decode_utf8(std::string_view text) {
  utf8proc_int32_t cp = 0;
  const utf8proc_ssize_t len =
      utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                       static_cast<utf8proc_ssize_t>(text.size()), &cp);
  if (len <= 0) return {};
  return {cp, static_cast<size_t>(len)};
}

bool valid_utf8(std::string_view text) {
  bool valid = true;
  each_code_point(text, [&](int32_t cp, size_t, size_t) {
    valid = cp >= 0;
    return valid;
  });
  return valid;
}

// Each maximal ill-formed subpart becomes one U+FFFD, the practice Unicode recommends, so
// a broken byte costs one character and a cut-off sequence does not swallow what follows.
std::string replace_invalid_utf8(std::string_view text) {
  constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const uint8_t lead = byte(i);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    // Step 1: the sequence length and the allowed range of the second byte, which rules
    // out overlong forms, surrogates and code points above U+10FFFF.
    size_t tail = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      tail = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      tail = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      tail = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      out.append(REPLACEMENT);
      ++i;
      continue;
    }
    // Step 2: consume continuation bytes while they fit; the first misfit starts afresh.
    size_t end = i + 1;
    while (end - i <= tail && end < text.size() && byte(end) >= low && byte(end) <= high) {
      ++end;
      low = 0x80;
      high = 0xBF;
    }
    if (end - i == tail + 1) {
      out.append(text.substr(i, end - i));
    } else {
      out.append(REPLACEMENT);
    }
    i = end;
  }
  return out;
}

void append_utf8(std::string& out, char32_t code_point) {
  if ((code_point >= 0xD800 && code_point <= 0xDFFF) || code_point > 0x10FFFF) code_point = 0xFFFD;
  const auto put = [&](uint32_t bits) { out.push_back(static_cast<char>(bits)); };
  if (code_point < 0x80) {
    put(code_point);
  } else if (code_point < 0x800) {
    put(0xC0 | (code_point >> 6));
    put(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    put(0xE0 | (code_point >> 12));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  } else {
    put(0xF0 | (code_point >> 18));
    put(0x80 | ((code_point >> 12) & 0x3F));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  }
}

}  // namespace orvane::base
