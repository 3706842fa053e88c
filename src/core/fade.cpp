#include "core/fade.h"

#include <cstring>

namespace orvane::core {
namespace {

// Four pixels as eight 16-bit lanes: the same lane arithmetic as `faded`, which SSE2
// has an instruction for at every step, unlike 32-bit multiplies.
using Lanes = uint16_t __attribute__((vector_size(16)));
constexpr size_t LANE_PIXELS = sizeof(Lanes) / sizeof(uint32_t);

Lanes faded_lanes(Lanes drawn, Lanes under) {
  constexpr Lanes LOW = Lanes{} + 0x00FF;
  constexpr Lanes HIGH = Lanes{} + 0xFF00;
  constexpr Lanes HALF = Lanes{} + 0x0080;
  // Blue and red sit in the low byte of their lane, green and alpha in the high one.
  const Lanes low = ((drawn & LOW) * 102 + (under & LOW) * 154 + HALF) >> 8;
  const Lanes high = ((drawn >> 8) * 102 + (under >> 8) * 154 + HALF) & HIGH;
  return low | high;
}

}  // namespace

void fade_row(uint32_t* row, const uint32_t* under, size_t count) {
  size_t x = 0;
  for (; x + LANE_PIXELS <= count; x += LANE_PIXELS) {
    Lanes drawn;
    Lanes beneath;
    std::memcpy(&drawn, row + x, sizeof drawn);
    std::memcpy(&beneath, under + x, sizeof beneath);
    const Lanes mixed = faded_lanes(drawn, beneath);
    std::memcpy(row + x, &mixed, sizeof mixed);
  }
  for (; x < count; ++x) row[x] = faded(row[x], under[x]);
}

}  // namespace orvane::core
