#pragma once
// ASCII-only case rules, for keywords and file-system names whose case folding must not
// depend on Unicode tables or the locale.

#include <cstddef>
#include <string_view>

namespace orvane::base {

/// `c` with A-Z mapped to a-z; every other byte unchanged.
constexpr char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

/// True when the texts are equal but for the letter case of ASCII letters.
constexpr bool ascii_iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace orvane::base
