// Editor edits and host automation crossing between the editor state and the audio side.

#include <gtest/gtest.h>

#include <random>

#include "host/alloc_counter.h"
#include "host/audio_block.h"
#include "in_process_fixture.h"
#include "ostrel/params.h"

namespace ostrel_test {
namespace editor_link_test {

using orvane::host::AudioBlock;

TEST_F(InProcessTest, EditorEditReachesTheHostOnTheNextProcess) {
  activate();
  start_processing();
  editor_gesture(ostrel::index(ostrel::Param::Mix), 40.0f);
  EXPECT_TRUE(editor().preset().modified());
  on_timer();
  EXPECT_EQ(host.flush_requests, 0) << "the host is processing: process picks the edit up";

  AudioBlock block(2, 2, 64);
  audio.run([&] { plugin->process(plugin, &block.process(64)); });
  const auto events = out_events(block.out_events);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, abi::CLAP_EVENT_PARAM_GESTURE_BEGIN);
  EXPECT_EQ(events[1].type, abi::CLAP_EVENT_PARAM_VALUE);
  EXPECT_EQ(events[1].id, 7u) << "the host sees the id, not the index";
  EXPECT_EQ(events[1].value, 40.0);
  EXPECT_EQ(events[2].type, abi::CLAP_EVENT_PARAM_GESTURE_END);
  EXPECT_TRUE(events[0].id == 7u && events[2].id == 7u);
}

TEST_F(InProcessTest, EditorEditAsksForAFlushWhenTheHostIsNotProcessing) {
  editor_gesture(ostrel::index(ostrel::Param::Gain), 6.0f);
  on_timer();
  EXPECT_EQ(host.flush_requests, 1);
  on_timer();
  EXPECT_EQ(host.flush_requests, 1) << "one request per batch of edits";

  orvane::host::EventList in, out;
  ext<abi::clap_plugin_params>(abi::CLAP_EXT_PARAMS).flush(plugin, in.input(), out.output());
  const auto events = out_events(out);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].id, 1u);
  EXPECT_EQ(events[1].value, 6.0);
}

TEST_F(InProcessTest, HostAutomationReachesTheModelWithoutEcho) {
  activate();
  start_processing();
  AudioBlock block(2, 2, 64);
  block.in_events.push_value(5, 4, 8.0);  // Bit Depth
  audio.run([&] { plugin->process(plugin, &block.process(64)); });
  EXPECT_EQ(editor().model().value(ostrel::index(ostrel::Param::BitDepth)), 4.0f) << "not yet pumped";
  on_timer();
  EXPECT_EQ(editor().model().value(ostrel::index(ostrel::Param::BitDepth)), 8.0f);
  EXPECT_FALSE(editor().preset().modified());
  EXPECT_FALSE(editor().take_flush_wanted());
  block.in_events.clear();
  audio.run([&] { plugin->process(plugin, &block.process(64)); });
  EXPECT_EQ(block.out_events.size(), 0u) << "host values are never echoed";
}

TEST_F(InProcessTest, GetValueRefusesWhileTheEditorIsBorrowed) {
  const auto& params = ext<abi::clap_plugin_params>(abi::CLAP_EXT_PARAMS);
  double value = 0;
  {
    // The borrow lasts until the closing brace. While it is held, get_value returns false instead
    // of touching an editor in the middle of a change; the same call succeeds once the borrow is
    // gone.
    auto held = main().editor.borrow_mut();  // as during an editor operation that calls the host
    EXPECT_FALSE(params.get_value(plugin, 1, &value));
  }
  EXPECT_TRUE(params.get_value(plugin, 1, &value));
}

TEST_F(InProcessTest, AudioThreadNeverAllocatesWithEditorTraffic) {
  activate();
  start_processing();
  AudioBlock block(2, 2, 256);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const auto& params = ext<abi::clap_plugin_params>(abi::CLAP_EXT_PARAMS);
  const uint64_t before = orvane::host::audio_allocations() + orvane::host::audio_frees();
  for (int b = 0; b < 2000; ++b) {
    // Editor gestures, some overflowing the ring so the link resynchronises.
    const int gestures = b % 250 == 0 ? 600 : 2;
    for (int g = 0; g < gestures; ++g) {
      const auto index = static_cast<uint32_t>(unit(rng) * 10) % 10;
      const auto& param_spec = ostrel::PARAMS[index];
      editor_gesture(index, param_spec.min + (param_spec.max - param_spec.min) * unit(rng));
    }
    block.in_events.clear();
    block.in_events.push_value(17, 9, 1.0 + 4000.0 * unit(rng));
    block.in_events.push_mod(40, 4, b % 3 == 0 ? 0.0 : 8.0 * unit(rng));
    for (uint32_t i = 0; i < 256; ++i) block.in(0)[i] = block.in(1)[i] = std::sin(0.01f * static_cast<float>(i + 256 * b));
    audio.run([&] {
      if (plugin->process(plugin, &block.process(256)) == abi::CLAP_PROCESS_ERROR) ADD_FAILURE();
      if (b % 7 == 0) params.flush(plugin, block.in_events.input(), block.out_events.output());
    });
    on_timer();
  }
  EXPECT_EQ(orvane::host::audio_allocations() + orvane::host::audio_frees(), before);
}

TEST_F(InProcessTest, TheEditorSeesTheModulationTheAudioSideHeard) {
  activate();
  start_processing();
  AudioBlock block(2, 2, 256);
  const uint32_t mix = ostrel::index(ostrel::Param::Mix);
  const float base = editor().model().value(mix);
  // Three amounts in one block: the last one is what the engine hears at the block's end.
  struct Row {
    std::vector<std::pair<uint32_t, double>> amounts;
    float shown;
  };
  const Row rows[] = {
      {{{5, 10.0}, {100, -25.0}, {200, -40.0}}, -40.0f},
      {{}, -40.0f},
      {{{0, 0.0}}, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shown);
    block.in_events.clear();
    for (const auto& [time, amount] : row.amounts) block.in_events.push_mod(time, 7, amount);
    audio.run([&] { ASSERT_NE(plugin->process(plugin, &block.process(256)), abi::CLAP_PROCESS_ERROR); });
    on_timer();
    auto& state = editor();
    ASSERT_EQ(state.host_marks().modulation.size(), ostrel::PARAMS.size());
    EXPECT_EQ(state.host_marks().modulation[mix], row.shown);
    EXPECT_EQ(state.model().value(mix), base) << "the model keeps the base";
    EXPECT_FALSE(state.undo()) << "nor does modulation enter the undo history";
  }
  block.in_events.clear();
  block.in_events.push_mod(0, 7, 12.0);
  audio.run([&] { ASSERT_NE(plugin->process(plugin, &block.process(256)), abi::CLAP_PROCESS_ERROR); });
  deactivate();
  on_timer();
  EXPECT_EQ(editor().host_marks().modulation[mix], 0.0f) << "the mark goes when the processing stops";
}

}  // namespace editor_link_test
}  // namespace ostrel_test
