#pragma once
// Numbers as a user types them on the command line. A plug-in reads its own text forms
// ("Linked", "250ms", "-6 dB"), often by the longest number-like prefix; so a number it
// would read only in part ("1e999" as 1, "0x10" as 0) is refused here rather than passed on.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::host {

/// The whole of `text` as one finite number, or nothing.
std::optional<double> read_number(std::string_view text);

/// A value typed for a parameter: the number when the whole text is one, nothing when the
/// text is for the plug-in to read (a label, or a number followed by its unit), or why it
/// is refused ("is out of range", "is not a value").
std::expected<std::optional<double>, std::string> read_typed_value(std::string_view text);

}  // namespace orvane::host
