// The X11 shell's waker on its own: a pipe stands in for the display connection, so only
// its timer wakes the host.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "native/x11/waker.h"

namespace waker_test {

using orvane::native::x11::Waker;
using Clock = std::chrono::steady_clock;

class WakerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(fds_), 0); }
  void TearDown() override {
    close(fds_[0]);
    close(fds_[1]);
  }
  // Lets `ms` pass, pumping like a host's 2 ms loop when `pumping`; returns the wakes.
  int wakes_over(Waker& waker, int ms, bool pumping) {
    const int before = wakes_.load();
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      if (pumping) waker.pumped();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return wakes_.load() - before;
  }

  int fds_[2] = {-1, -1};
  std::atomic<int> wakes_{0};
};

TEST_F(WakerTest, WakesEveryPeriodWhenArmedAndOtherwiseOnlyWhenNothingPumps) {
  Waker waker(fds_[0], 16.0, [this] { ++wakes_; });
  const int armed = wakes_over(waker, 320, true);
  EXPECT_GE(armed, 5) << "about one wake per 16 ms period";
  waker.set_timer(false);
  const int driven = wakes_over(waker, 320, true);
  EXPECT_LT(driven, armed / 2) << "a host that pumps needs no wake-ups from the window's timer";
  EXPECT_GE(wakes_over(waker, 200, false), 1) << "a host that stopped pumping is woken all the same";
}

// A motion that comes right after the main thread answered the last one must wake it again
// at once, not when the window's timer next comes round. The timer here is ten seconds
// away, so every wake comes from the connection; each of 100 rounds makes the connection
// readable just after a pump, and the median wait stays far below one frame.
TEST_F(WakerTest, WakesForTheNextInputRightAfterAPump) {
  Waker waker(fds_[0], 10'000.0, [this] { ++wakes_; });
  waker.set_timer(false);
  std::vector<double> waits;
  for (int round = 0; round < 100; ++round) {
    const int before = wakes_.load();
    const char byte = 'x';
    ASSERT_EQ(write(fds_[1], &byte, 1), 1);
    const auto written = Clock::now();
    while (wakes_.load() == before && Clock::now() - written < std::chrono::seconds(2)) std::this_thread::yield();
    ASSERT_GT(wakes_.load(), before) << "round " << round << ": no wake within 2 s";
    waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - written).count());
    // The main thread reads what came, then tells the waker it has.
    char read_back = 0;
    ASSERT_EQ(read(fds_[0], &read_back, 1), 1);
    waker.pumped();
  }
  std::ranges::sort(waits);
  EXPECT_LT(waits[waits.size() / 2], 4.0) << "median wait in ms";
}

}  // namespace waker_test
