#include "native/x11/uri_list.h"

#include "base/file_uri.h"

namespace orvane::native::x11 {

std::vector<std::string> file_paths(std::string_view list, std::string_view hostname) {
  std::vector<std::string> paths;
  while (!list.empty()) {
    const size_t end = list.find('\n');
    std::string_view line = list.substr(0, end);
    list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.starts_with('#')) continue;
    if (auto path = base::local_file_path(line, hostname)) paths.push_back(std::move(*path));
  }
  return paths;
}

std::string_view whole_lines(std::string_view head) {
  const size_t end = head.rfind('\n');
  return end == std::string_view::npos ? std::string_view{} : head.substr(0, end + 1);
}

}  // namespace orvane::native::x11
