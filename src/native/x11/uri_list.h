#pragma once
// The `text/uri-list` a file manager offers on a drop: one URI per line, CRLF between
// lines, `#` lines are comments. Only local `file:` URIs name files we can open; anything
// else in the list is skipped rather than guessed at.

#include <string>
#include <string_view>
#include <vector>

namespace orvane::native::x11 {

/// The local paths of the `file:` URIs in `list`, percent-decoded. `hostname` is this
/// machine's name: a URI naming it (or "localhost", or no host) is local.
std::vector<std::string> file_paths(std::string_view list, std::string_view hostname);

}  // namespace orvane::native::x11
