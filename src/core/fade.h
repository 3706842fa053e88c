#pragma once
// The dimmed look of a control the compositor fades: what the widget drew, mixed 40 % over
// 60 % of what lay beneath it, per byte. Every pixel of a dimmed control goes through it on
// each redraw, so a row is mixed several pixels at a time.

#include <cstddef>
#include <cstdint>

namespace orvane::core {

/// One pixel: each byte becomes (drawn · 102 + under · 154 + 128) >> 8.
constexpr uint32_t faded(uint32_t drawn, uint32_t under) {
  // Two channels at a time, each in its own 16-bit lane: 255 x 102 + 255 x 154 + 128 stays
  // below 65536, so no lane carries into the next.
  constexpr uint32_t EVEN = 0x00FF'00FFu;
  constexpr uint32_t HALF = 0x0080'0080u;
  const uint32_t even = ((drawn & EVEN) * 102 + (under & EVEN) * 154 + HALF) >> 8 & EVEN;
  const uint32_t odd = (((drawn >> 8) & EVEN) * 102 + ((under >> 8) & EVEN) * 154 + HALF) & ~EVEN;
  return even | odd;
}

/// Fades the `count` pixels of `row` over the `count` pixels of `under`, which must not
/// overlap `row`.
void fade_row(uint32_t* row, const uint32_t* under, size_t count);

}  // namespace orvane::core
