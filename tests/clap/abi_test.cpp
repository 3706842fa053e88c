// The layouts are checked by static_asserts in the headers; these tests pin the values a
// host compares at run time (version and id strings) and the header-first event access
// every event reader relies on.

#include "clap/abi/abi.h"

#include <array>
#include <cstring>
#include <string_view>

#include <gtest/gtest.h>

namespace orvane::clap::abi {
namespace abi_test {

TEST(ClapAbi, VersionIsStableOneTwo) {
  EXPECT_EQ(CLAP_VERSION.major, 1u);
  EXPECT_EQ(CLAP_VERSION.minor, 2u);
  EXPECT_TRUE(clap_version_is_compatible(CLAP_VERSION));

  struct Row {
    clap_version version;
    bool compatible;
  };
  for (const Row& row : {Row{{0, 16, 0}, false}, Row{{0, 99, 99}, false}, Row{{1, 0, 0}, true},
                         Row{{1, 1, 10}, true}, Row{{2, 0, 0}, true}}) {
    SCOPED_TRACE(testing::Message() << row.version.major << '.' << row.version.minor << '.'
                                    << row.version.revision);
    EXPECT_EQ(clap_version_is_compatible(row.version), row.compatible);
  }
}

TEST(ClapAbi, IdStringsAreTheOnesHostsLookUp) {
  struct Row {
    std::string_view declared;
    std::string_view expected;
  };
  const std::array rows{
      Row{CLAP_ENTRY_SYMBOL, "clap_entry"},
      Row{CLAP_PLUGIN_FACTORY_ID, "clap.plugin-factory"},
      Row{CLAP_EXT_PARAMS, "clap.params"},
      Row{CLAP_EXT_STATE, "clap.state"},
      Row{CLAP_EXT_GUI, "clap.gui"},
      Row{CLAP_EXT_TIMER_SUPPORT, "clap.timer-support"},
      Row{CLAP_EXT_AUDIO_PORTS, "clap.audio-ports"},
      Row{CLAP_EXT_NOTE_PORTS, "clap.note-ports"},
      Row{CLAP_EXT_LATENCY, "clap.latency"},
      Row{CLAP_EXT_LOG, "clap.log"},
      Row{CLAP_EXT_THREAD_CHECK, "clap.thread-check"},
      Row{CLAP_WINDOW_API_X11, "x11"},
      Row{CLAP_WINDOW_API_WAYLAND, "wayland"},
      Row{CLAP_WINDOW_API_WIN32, "win32"},
      Row{CLAP_WINDOW_API_COCOA, "cocoa"},
      Row{CLAP_PORT_STEREO, "stereo"},
      Row{CLAP_PORT_MONO, "mono"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    // Hosts compare with strcmp, so a stray character or a missing terminator would both
    // make an extension invisible.
    EXPECT_EQ(row.declared, row.expected);
    EXPECT_EQ(std::strlen(row.declared.data()), row.expected.size());
  }
}

// A host-side input list over a fixed array of mixed events, as orvane-host builds one.
struct MixedEvents {
  clap_event_param_gesture begin;
  clap_event_param_value value;
  clap_event_param_gesture end;

  std::array<const clap_event_header*, 3> order() const {
    return {&begin.header, &value.header, &end.header};
  }
};

TEST(ClapAbi, EventsAreReadBackThroughTheirHeader) {
  MixedEvents events{
      .begin = {{sizeof(clap_event_param_gesture), 0, CLAP_CORE_EVENT_SPACE_ID,
                 CLAP_EVENT_PARAM_GESTURE_BEGIN, CLAP_EVENT_IS_LIVE},
                7},
      .value = {{sizeof(clap_event_param_value), 12, CLAP_CORE_EVENT_SPACE_ID,
                 CLAP_EVENT_PARAM_VALUE, CLAP_EVENT_IS_LIVE},
                7, nullptr, -1, -1, -1, -1, 0.25},
      .end = {{sizeof(clap_event_param_gesture), 12, CLAP_CORE_EVENT_SPACE_ID,
               CLAP_EVENT_PARAM_GESTURE_END, CLAP_EVENT_IS_LIVE},
              7},
  };
  const clap_input_events list{
      &events,
      [](const clap_input_events* self) -> uint32_t {
        return static_cast<uint32_t>(static_cast<const MixedEvents*>(self->ctx)->order().size());
      },
      [](const clap_input_events* self, uint32_t index) -> const clap_event_header* {
        return static_cast<const MixedEvents*>(self->ctx)->order()[index];
      },
  };

  ASSERT_EQ(list.size(&list), 3u);
  const std::array<uint16_t, 3> types{CLAP_EVENT_PARAM_GESTURE_BEGIN, CLAP_EVENT_PARAM_VALUE,
                                      CLAP_EVENT_PARAM_GESTURE_END};
  for (uint32_t i = 0; i < 3; ++i) {
    const clap_event_header* header = list.get(&list, i);
    ASSERT_EQ(header->space_id, CLAP_CORE_EVENT_SPACE_ID);
    ASSERT_EQ(header->type, types[i]);
    // The header is the first member, so the event's own address is the header's.
    if (header->type == CLAP_EVENT_PARAM_VALUE) {
      const auto* value = reinterpret_cast<const clap_event_param_value*>(header);
      EXPECT_EQ(value->param_id, 7u);
      EXPECT_EQ(value->value, 0.25);
      EXPECT_EQ(header->size, sizeof(clap_event_param_value));
    } else {
      const auto* gesture = reinterpret_cast<const clap_event_param_gesture*>(header);
      EXPECT_EQ(gesture->param_id, 7u);
      EXPECT_EQ(header->size, sizeof(clap_event_param_gesture));
    }
  }

  // A host copies pushed events by their size field; the copy must be the whole event.
  clap_event_param_value copy{};
  std::memcpy(&copy, list.get(&list, 1), list.get(&list, 1)->size);
  EXPECT_EQ(copy.value, 0.25);
  EXPECT_EQ(copy.header.time, 12u);
}

}  // namespace abi_test
}  // namespace orvane::clap::abi
