#pragma once
// Local file names carried as `file:` URIs, as file managers drop them and desktop file
// dialogs return them. Only a URI that names this machine is a file we can open; anything
// else is refused rather than guessed at.

#include <optional>
#include <string>
#include <string_view>

namespace orvane::base {

/// The percent-decoded local path of the `file:` URI `uri`, or nothing. `hostname` is this
/// machine's name: a URI naming it (or "localhost", or no host) is local. A URI holding a
/// raw control byte, or an escaped NUL, names nothing.
std::optional<std::string> local_file_path(std::string_view uri, std::string_view hostname);

/// This machine's name, empty when the system reports none.
std::string host_name();

}  // namespace orvane::base
