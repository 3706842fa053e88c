#pragma once
// orvane-host gui: a plug-in's editor in a window of the host, with live audio.

#include <expected>
#include <string>

#include "host/gui_request.h"

namespace orvane::host {

/// Runs the editor until its window is closed (or its first frame is saved); the error is
/// one line for the user.
std::expected<void, std::string> run_gui(const GuiRequest& request);

}  // namespace orvane::host
