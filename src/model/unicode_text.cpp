#include "model/unicode_text.h"

#include <utf8proc.h>

#include <cstdint>

#include "base/utf8.h"

namespace orvane::model {
namespace {

// White_Space is the separators (Zs, Zl, Zp) plus the C0/C1 controls that act as space.
// An ill-formed byte (-1) is never space.
bool is_space(int32_t cp) {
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

}  // namespace

std::string_view trim_start(std::string_view text) {
  size_t start = 0;
  base::each_code_point(text, [&](int32_t cp, size_t, size_t end) {
    if (!is_space(cp)) return false;
    start = end;
    return true;
  });
  return text.substr(start);
}

std::string_view trim_end(std::string_view text) {
  // Forward walk: a backward one would have to re-synchronise on invalid UTF-8.
  size_t keep = 0;
  base::each_code_point(text, [&](int32_t cp, size_t, size_t end) {
    if (!is_space(cp)) keep = end;
    return true;
  });
  return text.substr(0, keep);
}

}  // namespace orvane::model
