#pragma once
// What `orvane-host gui` is asked to do, read from its command line.

#include <expected>
#include <optional>
#include <span>
#include <string>

namespace orvane::host {

/// What the gui command was asked to do.
struct GuiRequest {
  std::string plugin;
  /// Factor on the size the editor opens at.
  std::optional<double> zoom;
  /// The display scale handed to set_scale.
  std::optional<double> scale;
  /// Sound played in a loop; silence without one.
  std::optional<std::string> input;
  /// Where the first presented frame goes, as PNG; the host then exits.
  std::optional<std::string> screenshot;
  std::optional<std::string> state_in;
  /// A preset file, or "factory:KEY", loaded after the state.
  std::optional<std::string> preset;
  /// Written when the window is closed.
  std::optional<std::string> state_out;
  /// Offers the host side of the context menu: with popups (--host-menu), or only the
  /// host's items for the plug-in's own menus (--host-menu-items).
  bool host_menu = false;
  bool host_popup = false;
};

/// Reads the arguments after "gui"; the error is one line for the user.
std::expected<GuiRequest, std::string> parse_gui_args(std::span<char* const> args);

}  // namespace orvane::host
