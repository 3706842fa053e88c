// The host's event lists: values the host queues are never dropped; the plug-in's output
// queue is bounded so pushing into it never allocates.

#include "host/events.h"

#include <gtest/gtest.h>

namespace events_test {

namespace abi = orvane::clap::abi;
using orvane::host::EventList;

// Values added with push_value all stay in order and are read back by index, while events offered
// through output() are refused once the space given at construction is used up. That size is not a
// count of events, since a list of 256 must refuse before the hundredth push.
TEST(EventList, KeepsEveryQueuedValuePastItsFirstCapacity) {
  EventList list(1024);
  constexpr uint32_t COUNT = 1000;
  for (uint32_t i = 0; i < COUNT; ++i) list.push_value(i, 7, static_cast<double>(i));
  ASSERT_EQ(list.size(), COUNT);
  for (uint32_t i = 0; i < COUNT; ++i) {
    SCOPED_TRACE(i);
    const auto* event = list.get(i);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->time, i);
    // The cast relies on the header being the event struct's first member.
    EXPECT_EQ(reinterpret_cast<const abi::clap_event_param_value*>(event)->value, static_cast<double>(i));
  }
  EXPECT_EQ(list.get(COUNT), nullptr);
}

TEST(EventList, ThePluginsQueueRefusesWhatDoesNotFit) {
  EventList list(256);
  const abi::clap_event_param_value event{
      .header = {.size = sizeof(abi::clap_event_param_value), .time = 0, .space_id = abi::CLAP_CORE_EVENT_SPACE_ID,
                 .type = abi::CLAP_EVENT_PARAM_VALUE, .flags = 0},
      .param_id = 7, .cookie = nullptr, .note_id = -1, .port_index = -1, .channel = -1, .key = -1, .value = 1.0};
  // The cap of 100 ends the loop if the queue never refuses, and the EXPECT_LT below then fails.
  uint32_t accepted = 0;
  while (list.output()->try_push(list.output(), &event.header) && accepted < 100) ++accepted;
  EXPECT_GT(accepted, 0u);
  EXPECT_LT(accepted, 100u);
  EXPECT_EQ(list.size(), accepted);
}

}  // namespace events_test
