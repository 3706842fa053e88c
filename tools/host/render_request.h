#pragma once
// What `orvane-host render` is asked to do, read from its command line.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orvane::host {

/// The largest block a render processes at once.
inline constexpr uint32_t MAX_BLOCK = 16384;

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
  /// Per parameter name, its modulation amounts (plain units on top of the value) over time.
  std::vector<std::pair<std::string, std::vector<AutomationPoint>>> modulations;
  /// A preset file, or "factory:KEY", loaded after the state and before the sets.
  std::optional<std::string> preset;
  std::optional<std::string> state_in;
  std::optional<std::string> state_out;
  uint32_t block = 512;
  /// Show a progress bar (on a terminal).
  bool progress = false;
};

/// Reads the arguments after "render"; the error is one line for the user.
std::expected<RenderRequest, std::string> parse_render_args(std::span<char* const> args);

}  // namespace orvane::host
