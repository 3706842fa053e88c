#include "native/x11/resources.h"

#include <charconv>
#include <cmath>

namespace orvane::native::x11 {

double scale_from_resources(std::string_view resources) {
  constexpr std::string_view KEY = "Xft.dpi:";
  while (!resources.empty()) {
    const size_t end = resources.find('\n');
    std::string_view line = resources.substr(0, end);
    resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
    if (!line.starts_with(KEY)) continue;
    line.remove_prefix(KEY.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    double dpi = 0.0;
    const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), dpi);
    // A scale of a tenth or ten times is no desktop's setting but a typo; ignore those.
    if (ec != std::errc{} || !std::isfinite(dpi) || dpi < 9.6 || dpi > 960.0) return 1.0;
    return dpi / 96.0;
  }
  return 1.0;
}

}  // namespace orvane::native::x11
