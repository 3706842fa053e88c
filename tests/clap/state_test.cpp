// "clap.state" as hosts and validators exercise it, through the real module.

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "clap/abi/ext/state_context.h"
#include "host/audio_block.h"
#include "host/events.h"
#include "in_process_fixture.h"
#include "ostrel/params.h"
#include "plugin_fixture.h"

namespace ostrel_test {
namespace state_test {

using Bytes = std::vector<uint8_t>;

// A host stream that moves at most `chunk` bytes per call and, when asked, reports an
// interruption before every successful call.
struct Stream {
  Bytes bytes;
  // Read position for in(). Writes append to `bytes` and leave it alone, so one Stream can be
  // saved into and then read back from the first byte.
  size_t at = 0;
  size_t chunk = SIZE_MAX;
  bool interrupt = false;
  bool interrupted_last = false;

  // Decides how one call goes. With `interrupt` set the results alternate: -1 with errno EINTR,
  // then a byte count, then -1 again. A `wanted` of 0 gives 0, which in() uses as end of stream.
  int64_t step(size_t wanted) {
    if (interrupt && !interrupted_last) {
      interrupted_last = true;
      errno = EINTR;
      return -1;
    }
    interrupted_last = false;
    return static_cast<int64_t>(std::min(wanted, chunk));
  }
  // The returned struct keeps a pointer to this Stream as its ctx, so the Stream has to stay in
  // place for as long as the struct is used. The lambda captures nothing because the field is a
  // plain function pointer.
  abi::clap_ostream out() {
    return {this, [](const abi::clap_ostream* s, const void* data, uint64_t size) noexcept -> int64_t {
              auto& self = *static_cast<Stream*>(s->ctx);
              const int64_t n = self.step(size);
              // The guard matters for -1: without it the source range would end before it starts.
              if (n > 0) self.bytes.insert(self.bytes.end(), static_cast<const uint8_t*>(data),
                                           static_cast<const uint8_t*>(data) + n);
              return n;
            }};
  }
  abi::clap_istream in() {
    return {this, [](const abi::clap_istream* s, void* data, uint64_t size) noexcept -> int64_t {
              auto& self = *static_cast<Stream*>(s->ctx);
              // Limits the request to the bytes left, so with 5 left a request for 8 copies 5 and
              // a later one returns 0.
              const int64_t n = self.step(std::min<size_t>(size, self.bytes.size() - self.at));
              if (n > 0) {
                std::memcpy(data, self.bytes.data() + self.at, static_cast<size_t>(n));
                self.at += static_cast<size_t>(n);
              }
              return n;
            }};
  }
};

class StateTest : public PluginTest {
 protected:
  const abi::clap_plugin_state& state() { return *instance->extension<abi::clap_plugin_state>(abi::CLAP_EXT_STATE); }
  Bytes save(size_t chunk = SIZE_MAX, bool interrupt = false) {
    Stream s{.bytes = {}, .chunk = chunk, .interrupt = interrupt};
    const auto out = s.out();
    EXPECT_TRUE(state().save(plugin(), &out));
    return s.bytes;
  }
  bool load(const Bytes& bytes, size_t chunk = SIZE_MAX, bool interrupt = false) {
    Stream s{.bytes = bytes, .chunk = chunk, .interrupt = interrupt};
    const auto in = s.in();
    return state().load(plugin(), &in);
  }
  const abi::clap_plugin_state_context& context() {
    return *instance->extension<abi::clap_plugin_state_context>(abi::CLAP_EXT_STATE_CONTEXT);
  }
  Bytes save_for(uint32_t type) {
    Stream s{};
    const auto out = s.out();
    EXPECT_TRUE(context().save(plugin(), &out, type));
    return s.bytes;
  }
  bool load_for(const Bytes& bytes, uint32_t type) {
    Stream s{.bytes = bytes};
    const auto in = s.in();
    return context().load(plugin(), &in, type);
  }
  std::vector<double> values() {
    std::vector<double> v;
    for (abi::clap_id id = 1; id <= 10; ++id) {
      double x = 0;
      EXPECT_TRUE(params().get_value(plugin(), id, &x));
      v.push_back(x);
    }
    return v;
  }
  void set(abi::clap_id id, double value) {
    orvane::host::EventList in, out;
    in.push_value(0, id, value);
    params().flush(plugin(), in.input(), out.output());
  }
  void fresh_instance() {
    instance.reset();
    auto created = orvane::host::PluginInstance::create(*file, host);
    ASSERT_TRUE(created);
    instance.emplace(std::move(*created));
  }
};

// Builds the 12-byte start of a blob: four magic bytes, then version and record count, low byte
// first. header(3, 10) ends in 3, 0, 0, 0, 10, 0, 0, 0.
Bytes header(uint32_t version, uint32_t n) {
  Bytes b = {'O', 'R', 'V', 'N'};
  for (uint32_t word : {version, n}) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(word >> (8 * i)));
  }
  return b;
}
void put(Bytes& b, uint32_t word) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(word >> (8 * i)));
}
// The literal's type picks the overload: 1u is written as an integer id, 1.0f as the bits of a
// float. Copying the bits also carries a NaN through.
void put(Bytes& b, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  put(b, bits);
}

TEST_F(StateTest, FreshSaveLayout) {
  const Bytes blob = save();
  // 12 bytes of header, ten records of 8 bytes (id and float), the zoom at offset 92 and the entry
  // count at offset 96 make 100 bytes.
  ASSERT_EQ(blob.size(), 8u + 4u + 80u + 4u + 4u);
  EXPECT_EQ(Bytes(blob.begin(), blob.begin() + 12), header(3, 10));
  // Records in table order: id 1 value 0 first.
  EXPECT_EQ(Bytes(blob.begin() + 12, blob.begin() + 16), (Bytes{1, 0, 0, 0}));
}

TEST_F(StateTest, RoundTripsByteForByteThroughAwkwardStreams) {
  std::mt19937 rng(3);
  for (const auto& param_spec : ostrel::PARAMS) {
    set(param_spec.id, param_spec.min + (param_spec.max - param_spec.min) * std::uniform_real_distribution<double>(0, 1)(rng));
  }
  // Taken from the plug-in after the events, so the comparison is with what it stored, not with
  // the random numbers sent.
  const auto before = values();
  const Bytes blob = save(7, true);
  EXPECT_EQ(save(), blob) << "prime-sized, interrupted writes give the same bytes";

  // One byte at a time, 13 bytes with interruptions, and everything at once. 13 is no multiple of
  // the 4-byte fields, so a short read can stop inside one.
  for (size_t chunk : {size_t{1}, size_t{13}, SIZE_MAX}) {
    SCOPED_TRACE(chunk);
    fresh_instance();
    // The host outlives the instance, so requests from before this load are dropped to make the
    // count of one below exact.
    host.rescans.clear();
    ASSERT_TRUE(load(blob, chunk, chunk == 13));
    EXPECT_EQ(values(), before);
    EXPECT_EQ(save(), blob);
    ASSERT_EQ(host.rescans.size(), 1u);
    EXPECT_EQ(host.rescans[0], abi::CLAP_PARAM_RESCAN_VALUES);
  }
}

// The zoom a blob stores, as the format lays it out after the ten records.
float stored_zoom(const Bytes& blob) {
  float zoom = 0;
  std::memcpy(&zoom, blob.data() + 92, 4);
  return zoom;
}

TEST_F(StateTest, ProjectAndDuplicateContextsKeepTheWholeBlob) {
  Bytes zoomed = header(2, 0);
  put(zoomed, 1.5f);
  ASSERT_TRUE(load(zoomed));
  set(4, 5.0);
  const Bytes whole = save();
  for (uint32_t type : {abi::CLAP_STATE_CONTEXT_FOR_DUPLICATE, abi::CLAP_STATE_CONTEXT_FOR_PROJECT}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(save_for(type), whole);
    fresh_instance();
    ASSERT_TRUE(load_for(whole, type));
    EXPECT_EQ(save(), whole) << "values and zoom both come back";
  }
}

TEST_F(StateTest, PresetContextCarriesTheSoundButNotTheView) {
  set(4, 5.0);
  Bytes zoomed = header(2, 0);
  put(zoomed, 1.5f);
  Bytes two_zoom = header(2, 0);
  put(two_zoom, 2.0f);
  ASSERT_TRUE(load(two_zoom));
  set(4, 5.0);
  const auto sound = values();

  const Bytes preset = save_for(abi::CLAP_STATE_CONTEXT_FOR_PRESET);
  EXPECT_TRUE(std::isnan(stored_zoom(preset)));

  // Loaded by either extension, a preset state sets the sound and leaves the zoom alone.
  for (bool through_context : {false, true}) {
    SCOPED_TRACE(through_context);
    fresh_instance();
    ASSERT_TRUE(load(zoomed));
    ASSERT_TRUE(through_context ? load_for(preset, abi::CLAP_STATE_CONTEXT_FOR_PRESET) : load(preset));
    EXPECT_EQ(values(), sound);
    EXPECT_EQ(stored_zoom(save()), 1.5f);
  }

  // A whole blob loaded as a preset takes its values, not its zoom.
  const Bytes whole = save();
  fresh_instance();
  ASSERT_TRUE(load(two_zoom));
  ASSERT_TRUE(load_for(whole, abi::CLAP_STATE_CONTEXT_FOR_PRESET));
  EXPECT_EQ(values(), sound);
  EXPECT_EQ(stored_zoom(save()), 2.0f);
}

TEST_F(StateTest, OlderVersionsAndForeignRecords) {
  // Version 1: records only. Id 99 is unknown, id 2's NaN falls back to its default.
  Bytes v1 = header(1, 3);
  put(v1, 1u), put(v1, 12.5f);
  put(v1, 99u), put(v1, 1.0f);
  put(v1, 5u), put(v1, std::numeric_limits<float>::quiet_NaN());
  // The blob ends after its three records, 12 + 24 = 36 bytes, with neither zoom nor entry count,
  // and is still accepted.
  ASSERT_TRUE(load(v1));
  auto v = values();
  EXPECT_EQ(v[0], 12.5);
  // Index 4 is id 5, the record that held the NaN.
  EXPECT_EQ(v[4], 0.0);
  EXPECT_EQ(v[8], 115.0) << "absent records take their defaults";

  // Version 2 with no records: every default, and a zoom snapped to its step.
  set(1, 7.0);
  Bytes v2 = header(2, 0);
  // With no records the zoom follows the header directly, at offset 12.
  put(v2, 1.376f);
  ASSERT_TRUE(load(v2));
  EXPECT_EQ(values()[0], 0.0);
  const Bytes saved = save();
  float zoom = 0;
  // The new save has all ten records although the loaded blob had none, so the zoom sits at 12 +
  // 80 = 92.
  std::memcpy(&zoom, saved.data() + 92, 4);
  EXPECT_EQ(zoom, 1.5f);
}

TEST_F(StateTest, BadBlobsChangeNothing) {
  set(1, 9.0);
  const Bytes good = save();
  std::mt19937 rng(5);
  Bytes noise(1 << 20);
  for (auto& b : noise) b = static_cast<uint8_t>(rng());
  // Promises ten records but stops after the id of the first.
  Bytes truncated_records = header(3, 10);
  put(truncated_records, 1u);
  Bytes short_entries = good;
  short_entries[96] = 3;  // promises three entries, holds none
  Bytes future = header(4, 0);

  struct Case {
    const char* name;
    Bytes blob;
    // The whole stderr output, final newline included, since it is compared for equality.
    const char* detail;
  } cases[] = {
      {"empty", {}, "labs.quenby.ostrel: not orvane state (bad magic)\n"},
      {"noise", noise, "labs.quenby.ostrel: not orvane state (bad magic)\n"},
      {"records", truncated_records, "labs.quenby.ostrel: state is truncated\n"},
      {"entries", short_entries, "labs.quenby.ostrel: state is truncated\n"},
      {"version", future, "labs.quenby.ostrel: state version 4 is newer than this build supports (3)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts just before the load and ends when the text is fetched, so output from the other
    // calls stays out of the comparison.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(load(c.blob));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.detail);
    EXPECT_EQ(host.log_lines().back().text, "invalid state (details on stderr)");
    // Comparing whole saves catches a load that applied some fields before it failed.
    EXPECT_EQ(save(), good);
  }
}

TEST_F(StateTest, FailingStreams) {
  // Accepting zero bytes counts as failure; a writer that simply tried again would not finish.
  const abi::clap_ostream refusing{nullptr, [](const abi::clap_ostream*, const void*, uint64_t) noexcept -> int64_t {
                                     return 0;
                                   }};
  EXPECT_FALSE(state().save(plugin(), &refusing));
  EXPECT_EQ(host.log_lines().back().text, "could not write state");
  const abi::clap_istream broken{nullptr, [](const abi::clap_istream*, void*, uint64_t) noexcept -> int64_t {
                                   // EIO, unlike the EINTR that Stream reports, must end the read
                                   // instead of causing a retry.
                                   errno = EIO;
                                   return -1;
                                 }};
  EXPECT_FALSE(state().load(plugin(), &broken));
  EXPECT_EQ(host.log_lines().back().text, "could not read state");
}

TEST_F(InProcessTest, StateLoadClosesAnOpenGestureAtTheHost) {
  activate();
  start_processing();
  const uint32_t gain = ostrel::index(ostrel::Param::Gain);
  auto drag_to = [&](float value) {
    auto& state = editor();
    auto edit = state.model().edit(orvane::model::EditOrigin::Editor);
    edit.begin(gain);
    edit.set(gain, value);
    state.flush_engine();
  };
  const auto& state = ext<abi::clap_plugin_state>(abi::CLAP_EXT_STATE);
  auto load = [&](const Stream& saved) {
    Stream s{.bytes = saved.bytes};
    const auto in = s.in();
    ASSERT_TRUE(state.load(plugin, &in));
  };
  orvane::host::AudioBlock block(2, 2, 32);
  auto process = [&] { audio.run([&] { plugin->process(plugin, &block.process(32)); }); };

  drag_to(3.0f);
  process();
  ASSERT_EQ(block.out_events.size(), 2u) << "begin and value reached the host";
  Stream saved;
  const auto out = saved.out();
  ASSERT_TRUE(state.save(plugin, &out));

  // The same values again change nothing: the knob is still held, its gesture stays open.
  load(saved);
  process();
  EXPECT_EQ(block.out_events.size(), 0u);

  // Values that differ replace the drag, so the host must not be left with its gesture open.
  drag_to(4.0f);
  process();
  ASSERT_EQ(block.out_events.size(), 1u) << "the value of the longer drag";
  load(saved);
  process();
  ASSERT_EQ(block.out_events.size(), 1u);
  EXPECT_EQ(block.out_events.get(0)->type, abi::CLAP_EVENT_PARAM_GESTURE_END);

  // Letting go of the knob later ends nothing twice.
  {
    auto& editor_state = editor();
    editor_state.model().edit(orvane::model::EditOrigin::Editor).end(gain);
    editor_state.flush_engine();
  }
  process();
  EXPECT_EQ(block.out_events.size(), 0u);
}

TEST_F(InProcessTest, StateIsRefusedWhileTheEditorIsBusy) {
  const auto& state = ext<abi::clap_plugin_state>(abi::CLAP_EXT_STATE);
  Stream s;
  const auto out = s.out();
  // Needs a name: the borrow lasts as long as this object, and save() has to find it still held.
  auto held = main().editor.borrow_mut();
  EXPECT_FALSE(state.save(plugin, &out));
  EXPECT_EQ(host.log_lines().back().text, "editor state is busy");
}

TEST_F(InProcessTest, APresetStateCarriesThePresetRecord) {
  const auto& context = ext<abi::clap_plugin_state_context>(abi::CLAP_EXT_STATE_CONTEXT);
  ASSERT_TRUE(editor().import_preset_text("# orvane preset\nformat = 1\nproduct = Ostrel\nversion = 0.3.1\n"
                                          "name = Warm\ncomment = Soft\np4 = 6\n"));
  Stream saved;
  const auto out = saved.out();
  ASSERT_TRUE(context.save(plugin, &out, abi::CLAP_STATE_CONTEXT_FOR_PRESET));
  editor().init_preset();
  ASSERT_EQ(editor().preset().name(), std::nullopt);

  Stream loaded{.bytes = saved.bytes};
  const auto in = loaded.in();
  ASSERT_TRUE(context.load(plugin, &in, abi::CLAP_STATE_CONTEXT_FOR_PRESET));
  auto& state = editor();
  EXPECT_EQ(state.preset().name(), "Warm");
  EXPECT_EQ(state.preset().comment(), "Soft");
  EXPECT_EQ(state.model().value(ostrel::index(ostrel::Param::BitDepth)), 6.0f);
}

}  // namespace state_test
}  // namespace ostrel_test
