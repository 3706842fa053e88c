#pragma once
// A thread that never touches the window or the editor: it waits for the X connection to
// have something to read, or for the window timer to come due, and then asks the host to
// call the plug-in back on the main thread, where the window reads its events itself.
// Without it input would wait for the host's next timer tick.

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace orvane::native::x11 {

class Waker {
 public:
  /// `wake` is called from the waker's thread; it must be safe to call from any thread.
  Waker(int connection_fd, double period_ms, std::function<void()> wake);
  Waker(const Waker&) = delete;
  Waker& operator=(const Waker&) = delete;
  /// Stops and joins the thread.
  ~Waker();

  /// Lets the timer wake the host every period, or only once nothing has pumped the window
  /// for two periods: a host timer that drives the window needs no second wake-up per
  /// frame, and one that falls silent still leaves the window its own.
  void set_timer(bool armed) noexcept { armed_.store(armed, std::memory_order_relaxed); }
  /// The main thread has read the connection: the next readiness deserves a new wake, and
  /// gets it at once, however soon it comes.
  void pumped() noexcept;

 private:
  void run();

  int connection_fd_;
  double period_ms_;
  int timer_fd_ = -1;
  int stop_fd_ = -1;
  // Written by a pump that follows a wake, so the thread goes back to watching the
  // connection without waiting for its timer.
  int rearm_fd_ = -1;
  std::function<void()> wake_;
  std::atomic<bool> pending_{false};
  std::atomic<bool> armed_{true};
  // Monotonic nanoseconds of the last pump.
  std::atomic<int64_t> pumped_ns_{0};
  std::thread thread_;
};

}  // namespace orvane::native::x11
