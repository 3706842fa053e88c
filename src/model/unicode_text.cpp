#include "model/unicode_text.h"

#include <utf8proc.h>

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

bool valid_utf8(std::string_view text) {
  bool valid = true;
  each_code_point(text, [&](utf8proc_int32_t cp, size_t, size_t) {
    valid = cp >= 0;
    return valid;
  });
  return valid;
}

std::string replace_invalid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  each_code_point(text, [&](utf8proc_int32_t cp, size_t start, size_t end) {
    if (cp < 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD
    } else {
      out.append(text.substr(start, end - start));
    }
    return true;
  });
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
