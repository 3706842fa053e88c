#pragma once
// `orvane-host info PLUGIN`: what a host learns from scanning a plug-in.

#include <cstdio>
#include <string>

namespace orvane::host {

/// Prints the descriptor, extensions, ports and parameters of the plug-in file at `path`;
/// returns the process exit code.
int run_info(const std::string& path, std::FILE* out);

}  // namespace orvane::host
