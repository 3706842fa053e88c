#pragma once
// Seeds for random presets: two published 64-bit generators (SplitMix64's output function
// and xorshift64*) and the five-character Crockford base-32 text a seed is shown as.

#include <cstdint>
#include <string>

namespace orvane::editor {

/// A random preset's seed; 25 bits are drawn, so its text names it completely.
using Seed = uint32_t;

/// The multiplier of xorshift64*'s output.
inline constexpr uint64_t XORSHIFT_MULTIPLIER = 0x2545F4914F6CDD1DULL;

/// SplitMix64's output function of `s`; never 0.
uint64_t splitmix64(uint64_t s);
/// One xorshift64 step; the output is the result times XORSHIFT_MULTIPLIER.
uint64_t xorshift64_step(uint64_t x);
/// Bits 24..0 of the seed as five Crockford base-32 digits, most significant first.
std::string seed_text(Seed seed);

}  // namespace orvane::editor
