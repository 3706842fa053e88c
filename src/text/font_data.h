#pragma once
// The embedded typeface of the editor.

#include <cstdint>
#include <span>

namespace orvane::text {

/// The bytes of the Jost Medium TrueType file (SIL Open Font License).
extern const std::span<const uint8_t> JOST_MEDIUM;

}  // namespace orvane::text
