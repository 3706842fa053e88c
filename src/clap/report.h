#pragma once
// Where the shell's failures go: a host that offers "clap.log" shows them to the user;
// without one they reach standard error. Detail a host cannot show goes to standard error
// as one line prefixed with the plug-in id.

#include <string_view>

#include "clap/abi/host.h"

namespace orvane::clap {

/// Sends an error text to the host's log extension, or to stderr without one.
void report_error(const abi::clap_host* host, std::string_view text) noexcept;
/// Sends a warning (host misuse the plug-in survives) the same way.
void report_warning(const abi::clap_host* host, std::string_view text) noexcept;
/// Writes "<plugin id>: <detail>" as one line on stderr.
void report_detail(std::string_view plugin_id, std::string_view detail) noexcept;

}  // namespace orvane::clap
