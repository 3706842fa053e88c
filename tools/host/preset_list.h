#pragma once
// `orvane-host presets PLUGIN`: what a host's preset indexer finds in a plug-in.

#include <cstdio>
#include <string>

namespace orvane::host {

/// Prints every provider with its file types, locations, presets (with their metadata) and
/// the files or presets it skipped, with why; returns the process exit code.
int run_presets(const std::string& path, std::FILE* out);

}  // namespace orvane::host
