#include "native/x11/waker.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>

namespace orvane::native::x11 {
namespace {

int64_t monotonic_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Waker::Waker(int connection_fd, double period_ms, std::function<void()> wake)
    : connection_fd_(connection_fd), period_ms_(period_ms), wake_(std::move(wake)) {
  timer_fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  stop_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  rearm_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (timer_fd_ >= 0) {
    const auto ns = static_cast<long>(period_ms_ * 1e6);
    const timespec period{ns / 1'000'000'000L, ns % 1'000'000'000L};
    const itimerspec timing{period, period};
    timerfd_settime(timer_fd_, 0, &timing, nullptr);
  }
  pumped_ns_.store(monotonic_ns(), std::memory_order_relaxed);
  // Without the rearming descriptor (poll skips a negative one) the thread still wakes, a
  // period later at worst.
  if (stop_fd_ >= 0 && wake_) thread_ = std::thread([this] { run(); });
}

void Waker::pumped() noexcept {
  pumped_ns_.store(monotonic_ns(), std::memory_order_relaxed);
  // Only a pump that answers a wake writes: the host's own timer pumps cost no call.
  if (pending_.exchange(false, std::memory_order_acq_rel) && rearm_fd_ >= 0) {
    const uint64_t one = 1;
    (void)!write(rearm_fd_, &one, sizeof(one));
  }
}

Waker::~Waker() {
  if (thread_.joinable()) {
    const uint64_t one = 1;
    (void)!write(stop_fd_, &one, sizeof(one));
    thread_.join();
  }
  if (timer_fd_ >= 0) close(timer_fd_);
  if (stop_fd_ >= 0) close(stop_fd_);
  if (rearm_fd_ >= 0) close(rearm_fd_);
}

void Waker::run() {
  for (;;) {
    // While a wake is pending the connection stays readable until the main thread reads
    // it; watching it then would spin, so only the timer, the stop request and the pump's
    // rearming are watched until the main thread has pumped.
    const bool pending = pending_.load(std::memory_order_acquire);
    std::array<pollfd, 4> fds{
        {{stop_fd_, POLLIN, 0}, {timer_fd_, POLLIN, 0}, {rearm_fd_, POLLIN, 0}, {connection_fd_, POLLIN, 0}}};
    const nfds_t count = pending ? 3 : 4;
    if (poll(fds.data(), count, pending ? static_cast<int>(period_ms_) + 1 : -1) < 0) continue;
    if (fds[0].revents != 0) return;
    if (fds[2].revents & POLLIN) {
      uint64_t rearms = 0;
      (void)!read(rearm_fd_, &rearms, sizeof(rearms));
    }
    bool due = false;
    if (fds[1].revents & POLLIN) {
      uint64_t expirations = 0;
      (void)!read(timer_fd_, &expirations, sizeof(expirations));
      const auto silent_ns = static_cast<int64_t>(2.0 * period_ms_ * 1e6);
      due = armed_.load(std::memory_order_relaxed) ||
            monotonic_ns() - pumped_ns_.load(std::memory_order_relaxed) >= silent_ns;
    }
    if (count == 4 && fds[3].revents != 0) due = true;
    if (due && !pending_.exchange(true, std::memory_order_acq_rel)) wake_();
  }
}

}  // namespace orvane::native::x11
