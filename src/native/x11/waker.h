#pragma once
// A thread that never touches the window or the editor: it waits for the X connection to
// have something to read, or for the window timer to come due, and then asks the host to
// call the plug-in back on the main thread, where the window reads its events itself.
// Without it input would wait for the host's next timer tick.

#include <atomic>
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

  /// Arms the timer's wake-ups, or leaves only the connection's.
  void set_timer(bool armed);
  /// The main thread has read the connection: the next readiness deserves a new wake.
  void pumped() noexcept { pending_.store(false, std::memory_order_release); }

 private:
  void run();

  int connection_fd_;
  double period_ms_;
  int timer_fd_ = -1;
  int stop_fd_ = -1;
  std::function<void()> wake_;
  std::atomic<bool> pending_{false};
  std::thread thread_;
};

}  // namespace orvane::native::x11
