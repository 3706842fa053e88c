#pragma once
// A meter that jumped straight to every block's peak would flicker too fast to read. The
// ballistics let a level rise at once but fall at a fixed rate, and keep a hold marker at
// the highest recent peak for a while before it too falls. They own no clock: each update
// carries the caller's time, so every curve is tested without waiting.

#include <array>
#include <cstdint>

#include "core/meter_style.h"

namespace orvane::core {

/// True when a meter showing `before` would look different showing `after`: another
/// channel count, or a level or hold 0.05 dB or more away (a value staying −∞ has not moved).
bool visibly_moved(const MeterReading& before, const MeterReading& after);

/// Release and peak hold of one meter's channels.
class Ballistics {
 public:
  /// Takes the linear peaks of `channels` channels at time `now` (ms); true when the
  /// channel count grew or a level or hold moved by 0.05 dB or more, so the meter needs
  /// a redraw.
  bool update(uint32_t channels, std::array<float, 2> peaks, const MeterStyle& style, double now);

  /// The levels and holds as a meter shows them.
  MeterReading reading() const { return {channels_seen_, level_, hold_}; }

 private:
  bool has_time_ = false;
  double last_time_ = 0.0;
  /// The most channels ever reported; a meter never loses a column it has shown.
  uint32_t channels_seen_ = 0;
  std::array<float, 2> level_{MeterReading::SILENT, MeterReading::SILENT};
  std::array<float, 2> hold_{MeterReading::SILENT, MeterReading::SILENT};
  std::array<double, 2> held_at_{0.0, 0.0};
};

}  // namespace orvane::core
