#pragma once
// The timers a plug-in registered with the host, turned into due times for the gui
// command's event loop. The clock is passed in, so the schedule is tested without waiting.

#include <cstdint>
#include <map>
#include <vector>

namespace orvane::host {

/// When each registered timer fires next.
class TimerClock {
 public:
  /// Follows `registered` (timer id to period in milliseconds): a new timer is first due
  /// one period after `now_us`, a removed one is forgotten.
  void follow(const std::map<uint32_t, uint32_t>& registered, int64_t now_us);
  /// Milliseconds poll may sleep before the next timer is due (0 when one is due), or -1
  /// when no timer is registered.
  int timeout_ms(int64_t now_us) const;
  /// The timers due at `now_us`, each moved one period on; a timer that fell more than a
  /// period behind (the loop was busy) is due one period from now instead of firing in a burst.
  std::vector<uint32_t> take_due(int64_t now_us);

 private:
  struct Timer {
    int64_t period_us;
    int64_t due_us;
  };
  std::map<uint32_t, Timer> timers_;
};

}  // namespace orvane::host
