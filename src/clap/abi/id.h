#pragma once
// Stable 32-bit identifiers for parameters, ports and timers.

#include <cstdint>
#include <limits>

namespace orvane::clap::abi {

/// Identifier of a parameter, port or timer; stable across sessions for parameters.
using clap_id = uint32_t;

/// The value that names nothing (no in-place pair, failed timer registration).
inline constexpr clap_id CLAP_INVALID_ID = std::numeric_limits<uint32_t>::max();

}  // namespace orvane::clap::abi
