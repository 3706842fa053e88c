#pragma once
// `orvane-host render`: offline processing of a sound file through a plug-in, with values
// set by name and sample-accurate automation, as a user without a DAW would use it.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvane::host {

/// One automation point: the value (plain units, or text the plug-in reads) at a time.
struct AutomationPoint {
  std::string value;
  double seconds;
};

/// What the render command was asked to do.
struct RenderRequest {
  std::string plugin;
  std::string input;
  std::string output;
  /// NAME=VALUE pairs, applied before processing.
  std::vector<std::pair<std::string, std::string>> sets;
  /// Per parameter name, its points.
  std::vector<std::pair<std::string, std::vector<AutomationPoint>>> automations;
  std::optional<std::string> state_in;
  std::optional<std::string> state_out;
  uint32_t block = 512;
  /// Show a progress bar (on a terminal).
  bool progress = false;
};

/// Reads the arguments after "render"; the error is one line for the user.
std::expected<RenderRequest, std::string> parse_render_args(std::span<char* const> args);

/// Runs a render; the error is one line for the user. The output file appears only complete.
std::expected<void, std::string> render(const RenderRequest& request);

}  // namespace orvane::host
