#include "base/file_uri.h"

#include <unistd.h>

#include <algorithm>
#include <array>

#include "base/ascii.h"

namespace orvane::base {

namespace {

std::optional<int> hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// `%XX` escapes decoded; a malformed escape or a NUL, raw or encoded (no path may hold
// one: the system would see the name cut short), makes the whole URI unusable.
std::optional<std::string> percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\0') return std::nullopt;
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const auto high = hex_digit(text[i + 1]);
    const auto low = hex_digit(text[i + 2]);
    if (!high || !low || (*high == 0 && *low == 0)) return std::nullopt;
    out.push_back(static_cast<char>(*high * 16 + *low));
    i += 2;
  }
  return out;
}

}  // namespace

std::optional<std::string> local_file_path(std::string_view uri, std::string_view hostname) {
  constexpr std::string_view SCHEME = "file:";
  // A URI carries control bytes only as escapes. A raw one is no URI at all, and a raw NUL
  // would cut the name the system opens short of the name whose extension was checked.
  const bool control = std::ranges::any_of(uri, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
  if (control) return std::nullopt;
  if (uri.size() < SCHEME.size() || !base::ascii_iequal(uri.substr(0, SCHEME.size()), SCHEME)) return std::nullopt;
  std::string_view rest = uri.substr(SCHEME.size());
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !base::ascii_iequal(host, "localhost") && !base::ascii_iequal(host, hostname)) {
      return std::nullopt;
    }
    rest.remove_prefix(slash);
  }
  if (!rest.starts_with('/')) return std::nullopt;
  return percent_decode(rest);
}

std::string host_name() {
  std::array<char, 256> name{};
  if (gethostname(name.data(), name.size() - 1) != 0) return {};
  return name.data();
}

}  // namespace orvane::base
