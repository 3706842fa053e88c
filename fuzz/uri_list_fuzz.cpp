// Arbitrary bytes as the uri-list a drop carries and as the one `file:` URI a portal
// answers with. What comes out is handed to the system as a file name, so it must be one:
// absolute, without a NUL (the system would see a shorter name than the one shown), and
// exactly the name the URI spelled, which percent-encoding it again and decoding shows.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "base/file_uri.h"
#include "native/x11/uri_list.h"

namespace {

using ostrel_fuzz::check;

constexpr std::string_view HOST = "studio";

bool unreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

std::string encoded(std::string_view path) {
  constexpr std::string_view HEX = "0123456789ABCDEF";
  std::string out;
  for (const char c : path) {
    if (unreserved(c)) {
      out.push_back(c);
    } else {
      const auto u = static_cast<unsigned char>(c);
      out += {'%', HEX[u >> 4], HEX[u & 15]};
    }
  }
  return out;
}

void check_path(std::string_view path) {
  check(path.starts_with('/'), "a decoded path is not absolute");
  check(path.find('\0') == std::string_view::npos, "a decoded path holds a NUL");
  // The same file through each spelling of this machine a URI may use; without a host
  // part a path starting "//" would be read as one.
  for (const std::string_view prefix : {"file://", "file://localhost", "FILE://Studio", "file:"}) {
    if (prefix == "file:" && path.starts_with("//")) continue;
    const auto again = orvane::base::local_file_path(std::string(prefix) + encoded(path), HOST);
    check(again && *again == path, "a path encoded as a URI does not decode to itself");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> paths = orvane::native::x11::file_paths(text, HOST);
  size_t lines = 1;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  check(paths.size() <= lines, "more paths than lines");
  size_t bytes = 0;
  for (const std::string& path : paths) {
    check_path(path);
    bytes += path.size();
  }
  check(bytes <= text.size(), "the paths are longer than the list");

  if (const auto path = orvane::base::local_file_path(text, HOST)) {
    check_path(*path);
    check(path->size() <= text.size(), "a decoded path is longer than its URI");
  }
  return 0;
}
