#pragma once
// A short musical test signal for `make run`, so a first render needs no sound file.

#include <expected>
#include <string>

namespace orvane::host {

/// Writes four seconds of a stereo plucked chord at 48 kHz into `path` (32-bit float WAV).
std::expected<void, std::string> write_demo_signal(const std::string& path);

}  // namespace orvane::host
