// A state load as a host makes it when a project opens: what the host hears of it, and
// what happens to the editor edits that follow it before the plug-in runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <vector>

#include "shell/state_blob.h"
#include "host/alloc_counter.h"
#include "host/audio_block.h"
#include "host/events.h"
#include "in_process_fixture.h"
#include "ostrel/params.h"

namespace ostrel_test {
namespace state_load_test {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t GAIN = ostrel::index(ostrel::Param::Gain);

std::vector<float> defaults() {
  std::vector<float> values;
  for (const auto& param_spec : ostrel::PARAMS) values.push_back(param_spec.default_value);
  return values;
}

/// A project's blob: the defaults with `gain`, the editor record `entries` and `zoom`.
Bytes project(float gain, std::vector<orvane::model::UiEntry> entries = {}, float zoom = 1.0f) {
  std::vector<float> values = defaults();
  values[GAIN] = gain;
  return orvane::shell::encode(ostrel::PARAMS, values, entries, zoom);
}

class StateLoadTest : public InProcessTest {
 protected:
  bool load(const Bytes& blob) {
    struct Reader {
      const Bytes* bytes;
      size_t at = 0;
    } reader{&blob};
    const abi::clap_istream in{&reader, [](const abi::clap_istream* s, void* data, uint64_t size) noexcept -> int64_t {
                                 auto& r = *static_cast<Reader*>(s->ctx);
                                 const size_t n = std::min<size_t>(size, r.bytes->size() - r.at);
                                 std::memcpy(data, r.bytes->data() + r.at, n);
                                 r.at += n;
                                 return static_cast<int64_t>(n);
                               }};
    return ext<abi::clap_plugin_state>(abi::CLAP_EXT_STATE).load(plugin, &in);
  }
  Bytes save() {
    Bytes bytes;
    const abi::clap_ostream out{&bytes, [](const abi::clap_ostream* s, const void* data, uint64_t size) noexcept {
                                  auto& b = *static_cast<Bytes*>(s->ctx);
                                  b.insert(b.end(), static_cast<const uint8_t*>(data),
                                           static_cast<const uint8_t*>(data) + size);
                                  return static_cast<int64_t>(size);
                                }};
    EXPECT_TRUE(ext<abi::clap_plugin_state>(abi::CLAP_EXT_STATE).save(plugin, &out));
    return bytes;
  }
  /// What a main-thread flush, as a host makes it on request_flush, hands the host.
  std::vector<OutEvent> main_flush() {
    orvane::host::EventList in, out;
    ext<abi::clap_plugin_params>(abi::CLAP_EXT_PARAMS).flush(plugin, in.input(), out.output());
    return out_events(out);
  }
};

// The host's record of a project that opens: it asks for a save on close when the plug-in
// rescanned its values, sent it parameter events, or marked its state dirty.
struct HostRecord {
  std::vector<uint32_t> rescans;
  int flush_requests;
  size_t events;
  int dirty_marks;
  bool operator==(const HostRecord&) const = default;
};

void PrintTo(const HostRecord& r, std::ostream* os) {
  *os << "{rescans " << r.rescans.size() << ", flush requests " << r.flush_requests << ", events " << r.events
      << ", dirty marks " << r.dirty_marks << "}";
}

TEST_F(StateLoadTest, ALoadThatChangesNoValueLooksToTheHostAsIfNothingHappened) {
  const HostRecord quiet{{}, 0, 0, 0};
  const HostRecord rescanned{{abi::CLAP_PARAM_RESCAN_VALUES}, 1, 0, 0};
  struct Case {
    const char* name;
    Bytes blob;
    HostRecord expected;
    float gain_after;
  };
  // Each row loads into the instance as the rows before it left it.
  const Case cases[] = {
      {"a project at the defaults into a fresh instance", project(0.0f), quiet, 0.0f},
      {"a project with another gain", project(7.5f), rescanned, 7.5f},
      {"the same project again", project(7.5f), quiet, 7.5f},
      {"only the editor record differs", project(7.5f, {{"preset.name", "Warm"}}), quiet, 7.5f},
      {"only the zoom differs", project(7.5f, {}, 1.5f), quiet, 7.5f},
      {"back to the defaults", project(0.0f), rescanned, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.rescans.clear();
    host.flush_requests = 0;
    host.dirty_marks = 0;
    ASSERT_TRUE(load(c.blob));
    // The host's timer runs and the host answers a flush request as hosts do.
    on_timer();
    const size_t events = host.flush_requests > 0 ? main_flush().size() : 0;
    EXPECT_EQ((HostRecord{host.rescans, host.flush_requests, events, host.dirty_marks}), c.expected);
    EXPECT_EQ(editor().model().value(GAIN), c.gain_after);
  }
}

TEST_F(StateLoadTest, ANewEngineRunsTheLoadedValuesWhenTheLoadChangedThem) {
  ASSERT_TRUE(load(project(12.0f)));
  activate();
  start_processing();
  orvane::host::AudioBlock block(2, 2, 64);
  audio.run([&] { plugin->process(plugin, &block.process(64)); });
  EXPECT_EQ(block.out_events.size(), 0u) << "the host caused the load: nothing is echoed";
  EXPECT_EQ(editor().model().value(GAIN), 12.0f);
  EXPECT_EQ(save(), project(12.0f));
}

TEST_F(StateLoadTest, AnEditRightAfterALoadReachesTheHost) {
  // A project reopens while the host does not run the plug-in yet; the user drags a knob at
  // once. However the host then picks the edits up, it must hear them. The rows follow an
  // instance from its load through activation to processing.
  enum class Pickup { MainThreadFlush, AudioThreadFlush, Process };
  struct Case {
    const char* name;
    Pickup pickup;
    float loaded;
    float dragged;
  };
  const Case cases[] = {
      {"a main-thread flush before activation", Pickup::MainThreadFlush, 5.0f, 2.0f},
      {"an audio-thread flush while active", Pickup::AudioThreadFlush, 6.0f, 3.0f},
      {"the first process", Pickup::Process, 7.0f, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.pickup == Pickup::AudioThreadFlush) activate();
    if (c.pickup == Pickup::Process) start_processing();
    ASSERT_TRUE(load(project(c.loaded)));
    editor_gesture(GAIN, c.dragged);
    on_timer();

    std::vector<OutEvent> events;
    orvane::host::AudioBlock block(2, 2, 64);
    switch (c.pickup) {
      case Pickup::MainThreadFlush:
        EXPECT_GE(host.flush_requests, 1) << "the host is not processing: the timer asks for a flush";
        events = main_flush();
        break;
      case Pickup::AudioThreadFlush:
        audio.run([&] {
          ext<abi::clap_plugin_params>(abi::CLAP_EXT_PARAMS).flush(plugin, block.in_events.input(),
                                                                   block.out_events.output());
        });
        events = out_events(block.out_events);
        break;
      case Pickup::Process:
        audio.run([&] { plugin->process(plugin, &block.process(64)); });
        events = out_events(block.out_events);
        break;
    }
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, abi::CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(events[1].type, abi::CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ(events[1].id, 1u);
    EXPECT_EQ(events[1].value, static_cast<double>(c.dragged));
    EXPECT_EQ(events[2].type, abi::CLAP_EVENT_PARAM_GESTURE_END);
    EXPECT_EQ(editor().model().value(GAIN), c.dragged);
  }
}

TEST_F(StateLoadTest, TheAudioThreadTakesLoadsAndTheEditsAfterThemWithoutAllocating) {
  activate();
  start_processing();
  orvane::host::AudioBlock block(2, 2, 128);
  const uint64_t before = orvane::host::audio_allocations() + orvane::host::audio_frees();
  size_t values_seen = 0;
  for (int b = 0; b < 300; ++b) {
    // Now and then a project load, always an edit after it, and once in a while enough
    // edits to overflow the ring on top.
    if (b % 3 == 0) {
      ASSERT_TRUE(load(project(static_cast<float>(b % 20))));
    }
    const int edits = b % 100 == 50 ? 600 : 1;
    for (int e = 0; e < edits; ++e) editor_gesture(GAIN, 0.5f + static_cast<float>((b + e) % 19));
    audio.run([&] {
      if (plugin->process(plugin, &block.process(128)) == abi::CLAP_PROCESS_ERROR) ADD_FAILURE();
    });
    for (const OutEvent& event : out_events(block.out_events)) values_seen += event.type == abi::CLAP_EVENT_PARAM_VALUE;
    on_timer();
  }
  EXPECT_EQ(orvane::host::audio_allocations() + orvane::host::audio_frees(), before);
  EXPECT_GE(values_seen, 300u) << "every block's edit reached the host";
}

}  // namespace state_load_test
}  // namespace ostrel_test
