#include "host/render_request.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "host/typed_value.h"

namespace orvane::host {

std::expected<RenderRequest, std::string> parse_render_args(std::span<char* const> args) {
  RenderRequest request;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    auto next = [&]() -> std::expected<std::string, std::string> {
      if (i + 1 >= args.size()) return std::unexpected(fmt::format("{} needs a value", arg));
      return std::string(args[++i]);
    };
    if (arg == "--set" || arg == "--automate" || arg == "--modulate") {
      auto value = next();
      if (!value) return std::unexpected(value.error());
      const size_t eq = value->find('=');
      if (eq == std::string::npos || eq == 0) return std::unexpected(fmt::format("{} takes NAME=VALUE, not \"{}\"", arg, *value));
      std::string name = value->substr(0, eq);
      std::string rest = value->substr(eq + 1);
      if (arg == "--set") {
        request.sets.emplace_back(std::move(name), std::move(rest));
        continue;
      }
      std::vector<AutomationPoint> points;
      size_t start = 0;
      while (start <= rest.size()) {
        const size_t comma = std::min(rest.find(',', start), rest.size());
        const std::string point = rest.substr(start, comma - start);
        const size_t at = point.rfind('@');
        const auto seconds = at == std::string::npos ? std::nullopt : read_number(std::string_view(point).substr(at + 1));
        if (!seconds || *seconds < 0) {
          return std::unexpected(fmt::format("{} takes NAME={}@SECONDS[,{}@SECONDS...], not \"{}\"", arg,
                                             arg == "--modulate" ? "AMOUNT" : "VALUE",
                                             arg == "--modulate" ? "AMOUNT" : "VALUE", point));
        }
        points.push_back({point.substr(0, at), *seconds});
        start = comma + 1;
      }
      (arg == "--modulate" ? request.modulations : request.automations).emplace_back(std::move(name), std::move(points));
    } else if (arg == "--block") {
      auto value = next();
      if (!value) return std::unexpected(value.error());
      const auto n = read_number(*value);
      if (!n || *n < 1 || *n > MAX_BLOCK || std::floor(*n) != *n) {
        return std::unexpected(fmt::format("--block takes a whole number from 1 to {}, not \"{}\"", MAX_BLOCK, *value));
      }
      request.block = static_cast<uint32_t>(*n);
    } else if (arg == "--preset") {
      auto value = next();
      if (!value) return std::unexpected(value.error());
      request.preset = *value;
    } else if (arg == "--state-in" || arg == "--state-out") {
      auto value = next();
      if (!value) return std::unexpected(value.error());
      (arg == "--state-in" ? request.state_in : request.state_out) = *value;
    } else if (arg.starts_with("--")) {
      return std::unexpected(fmt::format("unknown option {}", arg));
    } else {
      positional.emplace_back(arg);
    }
  }
  if (positional.size() != 3) return std::unexpected("render takes PLUGIN IN.wav OUT.wav");
  request.plugin = positional[0];
  request.input = positional[1];
  request.output = positional[2];
  return request;
}

}  // namespace orvane::host
