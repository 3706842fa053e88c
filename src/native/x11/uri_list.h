#pragma once
// The `text/uri-list` a file manager offers on a drop: one URI per line, CRLF between
// lines, `#` lines are comments. Only local `file:` URIs name files we can open; anything
// else in the list is skipped rather than guessed at.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::native::x11 {

/// The most of a drop's list that is read. A drop imports at most a hundred files, and this
/// holds about 25,000 lines, which the editor's thread turns into paths well within a frame;
/// the longest list X allows would take it more than one.
inline constexpr size_t URI_LIST_LIMIT = size_t{1} << 20;

/// The complete lines at the start of a list that goes on past what was read: up to and
/// including its last line feed, so no cut-off URI is taken for a shorter path.
std::string_view whole_lines(std::string_view head);

/// The local paths of the `file:` URIs in `list`, percent-decoded. `hostname` is this
/// machine's name: a URI naming it (or "localhost", or no host) is local.
std::vector<std::string> file_paths(std::string_view list, std::string_view hostname);

}  // namespace orvane::native::x11
