#include "model/unicode_text.h"

#include <utf8proc.h>

#include <cstdint>

namespace orvane::model {
namespace {

// White_Space is the separators (Zs, Zl, Zp) plus the C0/C1 controls that act as space.
bool is_space(utf8proc_int32_t cp) {
  if (cp < 0) return false;
  if ((cp >= 0x09 && cp <= 0x0D) || cp == 0x85) return true;
  switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return true;
    default:
      return false;
  }
}

// Walks the code points; `f` gets each one with its byte range and returns false to stop.
// A byte that does not start valid UTF-8 stands for itself as code point -1: never space.
template <typename F>
void each_code_point(std::string_view text, F f) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  utf8proc_ssize_t at = 0;
  const auto size = static_cast<utf8proc_ssize_t>(text.size());
  while (at < size) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t len = utf8proc_iterate(bytes + at, size - at, &cp);
    if (len <= 0) {
      cp = -1;
      len = 1;
    }
    if (!f(cp, static_cast<size_t>(at), static_cast<size_t>(at + len))) return;
    at += len;
  }
}

}  // namespace

bool ascii_iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool valid_utf8(std::string_view text) {
  bool valid = true;
  each_code_point(text, [&](utf8proc_int32_t cp, size_t, size_t) {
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

std::string_view trim_start(std::string_view text) {
  size_t start = 0;
  each_code_point(text, [&](utf8proc_int32_t cp, size_t, size_t end) {
    if (!is_space(cp)) return false;
    start = end;
    return true;
  });
  return text.substr(start);
}

std::string_view trim_end(std::string_view text) {
  // Forward walk: a backward one would have to re-synchronise on invalid UTF-8.
  size_t keep = 0;
  each_code_point(text, [&](utf8proc_int32_t cp, size_t, size_t end) {
    if (!is_space(cp)) keep = end;
    return true;
  });
  return text.substr(0, keep);
}

}  // namespace orvane::model
