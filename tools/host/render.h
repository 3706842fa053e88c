#pragma once
// `orvane-host render`: offline processing of a sound file through a plug-in, with values
// set by name and sample-accurate automation, as a user without a DAW would use it.

#include <expected>
#include <string>

#include "host/render_request.h"

namespace orvane::host {

/// Runs a render; the error is one line for the user. The output file appears only complete.
std::expected<void, std::string> render(const RenderRequest& request);

}  // namespace orvane::host
