#include "native/x11/resources.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "native/shell/zoom.h"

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
    return clamp_scale(dpi / 96.0);
  }
  return 1.0;
}

std::string read_resources(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t resource_manager) {
  // The server hands out a property in pieces of at most what is asked; 64 Ki words a
  // piece keeps each reply small while a large database takes only a few round trips.
  constexpr uint32_t PIECE_WORDS = 1u << 16;
  std::string text;
  while (text.size() < RESOURCES_LIMIT) {
    const auto offset = static_cast<uint32_t>(text.size() / 4);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, root, resource_manager, XCB_ATOM_STRING, offset,
                                                PIECE_WORDS),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 8) break;
    const auto length = static_cast<size_t>(xcb_get_property_value_length(reply.get()));
    text.append(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
    // Offsets count whole words, so a piece that ends inside one would be read twice.
    if (reply->bytes_after == 0 || length == 0 || length % 4 != 0) break;
  }
  if (text.size() > RESOURCES_LIMIT) text.resize(RESOURCES_LIMIT);
  return text;
}

}  // namespace orvane::native::x11
