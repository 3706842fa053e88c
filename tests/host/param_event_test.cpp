// The stdout lines of the gui command, which tests and scripts parse: one per parameter
// event, other events left out.

#include "host/param_event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace param_event_test {

namespace abi = orvane::clap::abi;
using orvane::host::EventList;
using orvane::host::ParamEvent;
using ::testing::ElementsAre;

// Pushes six events into one list and collects the lines made from those that each_param_event
// passes on. Four come out, in the order they went in; the value from a foreign event space and
// the note are dropped.
TEST(ParamEvent, OnlyParameterEventsBecomeLines) {
  EventList list;
  const auto gesture = [&](uint16_t type, uint32_t id) {
    const abi::clap_event_param_gesture e{{sizeof e, 0, abi::CLAP_CORE_EVENT_SPACE_ID, type, 0}, id};
    list.push(e.header);
  };
  gesture(abi::CLAP_EVENT_PARAM_GESTURE_BEGIN, 3);
  list.push_value(0, 3, 12.0);
  // This sum is not the double nearest 0.3, so its line needs 17 digits to read back as the same
  // number.
  list.push_value(0, 3, 0.1 + 0.2);
  // Space 77 gives event type numbers its own meaning, so a matching type alone is not enough.
  list.push_value(0, 3, 5.0, /*space=*/77);
  const abi::clap_event_header note{sizeof(abi::clap_event_header), 0, abi::CLAP_CORE_EVENT_SPACE_ID,
                                    abi::CLAP_EVENT_NOTE_ON, 0};
  list.push(note);
  gesture(abi::CLAP_EVENT_PARAM_GESTURE_END, 3);

  std::vector<std::string> lines;
  orvane::host::each_param_event(list, [&](const ParamEvent& e) { lines.push_back(param_event_line(e, "Bit Depth")); });
  EXPECT_THAT(lines, ElementsAre("gesture-begin 3 Bit Depth", "value 3 Bit Depth 12",
                                 "value 3 Bit Depth 0.30000000000000004", "gesture-end 3 Bit Depth"));
}

}  // namespace param_event_test
