#include "host/timer_clock.h"

#include <algorithm>
#include <limits>

namespace orvane::host {

namespace {
// Periods shorter than this are lengthened to it, as the timer extension lets a host do.
constexpr int64_t MIN_PERIOD_US = 1000;
}  // namespace

void TimerClock::follow(const std::map<uint32_t, uint32_t>& registered, int64_t now_us) {
  std::erase_if(timers_, [&](const auto& entry) { return !registered.contains(entry.first); });
  for (const auto& [id, period_ms] : registered) {
    const int64_t period = std::max(MIN_PERIOD_US, int64_t{period_ms} * 1000);
    timers_.try_emplace(id, Timer{period, now_us + period});
  }
}

int TimerClock::timeout_ms(int64_t now_us) const {
  if (timers_.empty()) return -1;
  int64_t next = std::numeric_limits<int64_t>::max();
  for (const auto& [id, timer] : timers_) next = std::min(next, timer.due_us);
  // Rounded up, so the loop never wakes just before a timer is due and spins.
  return static_cast<int>(std::max<int64_t>(0, (next - now_us + 999) / 1000));
}

std::vector<uint32_t> TimerClock::take_due(int64_t now_us) {
  std::vector<uint32_t> due;
  for (auto& [id, timer] : timers_) {
    if (timer.due_us > now_us) continue;
    due.push_back(id);
    timer.due_us += timer.period_us;
    if (timer.due_us <= now_us) timer.due_us = now_us + timer.period_us;
  }
  return due;
}

}  // namespace orvane::host
