#include "core/ballistics.h"

#include <algorithm>
#include <cmath>

namespace orvane::core {
namespace {

// Smaller moves are invisible on a 2 dB segment and would only cost repaints.
constexpr float VISIBLE_DB = 0.05f;

// A value that stays −∞ has not moved (−∞ − −∞ is not a number); one that leaves or
// reaches it has.
bool moved(float before, float after) { return std::fabs(after - before) >= VISIBLE_DB; }

}  // namespace

bool visibly_moved(const MeterReading& before, const MeterReading& after) {
  bool changed = after.channels != before.channels;
  for (size_t c = 0; c < 2; ++c) {
    changed = changed || moved(before.level[c], after.level[c]) || moved(before.hold[c], after.hold[c]);
  }
  return changed;
}

bool Ballistics::update(uint32_t channels, std::array<float, 2> peaks, const MeterStyle& style, double now) {
  const double dt = has_time_ ? (now - last_time_) / 1000.0 : 0.0;
  has_time_ = true;
  last_time_ = now;

  const MeterReading before = reading();
  channels_seen_ = std::max(channels_seen_, std::min(channels, 2u));

  // Channels not reported this time still fall.
  const auto fall = static_cast<float>(style.release * dt);
  for (uint32_t c = 0; c < channels_seen_; ++c) {
    const float r = 20.0f * std::log10(peaks[c]);  // a zero peak gives −∞
    float& level = level_[c];
    float& hold = hold_[c];
    level = std::isnan(r) ? level - fall : std::max(level - fall, r);
    if (hold <= r) {
      hold = r;
      held_at_[c] = now;
    } else if (const double held = now - held_at_[c]; held > style.hold_time) {
      // The first step after expiry falls only for the time since the hold expired.
      const double expired = (held - style.hold_time) / 1000.0;
      hold = std::max(level, static_cast<float>(hold - style.hold_fall * std::min(dt, expired)));
    }
    if (style.floor - 1.0f > level) level = MeterReading::SILENT;
    if (style.floor - 1.0f > hold) hold = MeterReading::SILENT;
  }

  // The channel count only grows, so any difference in it is growth.
  return visibly_moved(before, reading());
}

}  // namespace orvane::core
