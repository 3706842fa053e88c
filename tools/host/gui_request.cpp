#include "host/gui_request.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "host/typed_value.h"

namespace orvane::host {

namespace {

// Zoom and scale factors a window can take: a tenth to eight times.
constexpr double MIN_FACTOR = 0.1;
constexpr double MAX_FACTOR = 8.0;
// Every option but the two host-menu flags takes a value.
constexpr std::array<std::string_view, 7> OPTIONS{"--zoom",     "--scale",     "--input", "--screenshot",
                                                  "--state-in", "--state-out", "--preset"};

}  // namespace

std::expected<GuiRequest, std::string> parse_gui_args(std::span<char* const> args) {
  GuiRequest request;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!arg.starts_with("--")) {
      positional.emplace_back(arg);
      continue;
    }
    if (arg == "--host-menu" || arg == "--host-menu-items") {
      request.host_menu = true;
      request.host_popup = arg == "--host-menu";
      continue;
    }
    if (std::ranges::find(OPTIONS, arg) == OPTIONS.end()) return std::unexpected(fmt::format("unknown option {}", arg));
    if (i + 1 >= args.size()) return std::unexpected(fmt::format("{} needs a value", arg));
    const std::string value = args[++i];
    if (arg == "--zoom" || arg == "--scale") {
      const auto factor = read_number(value);
      if (!factor || !(*factor >= MIN_FACTOR && *factor <= MAX_FACTOR)) {
        return std::unexpected(fmt::format("{} takes a factor from {} to {}, not \"{}\"", arg, MIN_FACTOR, MAX_FACTOR, value));
      }
      (arg == "--zoom" ? request.zoom : request.scale) = *factor;
    } else if (arg == "--input") {
      request.input = value;
    } else if (arg == "--screenshot") {
      request.screenshot = value;
    } else if (arg == "--state-in") {
      request.state_in = value;
    } else if (arg == "--preset") {
      request.preset = value;
    } else {
      request.state_out = value;
    }
  }
  if (positional.size() != 1) return std::unexpected("gui takes one PLUGIN");
  request.plugin = positional[0];
  return request;
}

}  // namespace orvane::host
