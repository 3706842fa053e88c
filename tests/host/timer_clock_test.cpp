// The gui command's timers: each fires at its period, a stalled loop does not fire a burst
// afterwards, and timers come and go with the plug-in's registrations.

#include "host/timer_clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace timer_clock_test {

using orvane::host::TimerClock;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(TimerClock, FiresEachTimerAtItsPeriod) {
  TimerClock clock;
  EXPECT_EQ(clock.timeout_ms(0), -1);
  clock.follow({{1, 16}, {2, 40}}, 0);
  EXPECT_EQ(clock.timeout_ms(0), 16);
  EXPECT_EQ(clock.timeout_ms(15'500), 1) << "rounded up, so the loop does not wake early and spin";
  EXPECT_THAT(clock.take_due(15'999), IsEmpty());
  EXPECT_THAT(clock.take_due(16'000), ElementsAre(1u));
  EXPECT_THAT(clock.take_due(32'000), ElementsAre(1u));
  EXPECT_THAT(clock.take_due(40'000), ElementsAre(2u));
  EXPECT_EQ(clock.timeout_ms(40'000), 8);
}

TEST(TimerClock, AStallFiresOnceAndResumesFromNow) {
  TimerClock clock;
  clock.follow({{1, 16}}, 0);
  EXPECT_THAT(clock.take_due(1'000'000), ElementsAre(1u));
  EXPECT_THAT(clock.take_due(1'000'001), IsEmpty());
  EXPECT_EQ(clock.timeout_ms(1'000'000), 16);
}

TEST(TimerClock, FollowsRegistrations) {
  TimerClock clock;
  clock.follow({{1, 16}}, 0);
  clock.follow({{1, 16}, {2, 0}}, 10'000);
  // Kept its schedule; the new one, with a zero period lengthened to a millisecond, starts now.
  EXPECT_THAT(clock.take_due(11'000), ElementsAre(2u));
  EXPECT_THAT(clock.take_due(16'000), ElementsAre(1u, 2u));
  clock.follow({{2, 0}}, 16'000);
  EXPECT_THAT(clock.take_due(40'000), ElementsAre(2u));
  clock.follow({}, 40'000);
  EXPECT_EQ(clock.timeout_ms(40'000), -1);
}

}  // namespace timer_clock_test
