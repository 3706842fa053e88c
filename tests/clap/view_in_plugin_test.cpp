// An editor view over the real plug-in's editor state, on Ostrel's faceplate: a knob drag
// reaches the host as one gesture, host automation and host indications redraw exactly the
// controls they touch, and the audio thread allocates nothing while the view runs live.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>

#include "bridge/telemetry.h"
#include "clap/abi/ext/param_indication.h"
#include "host/alloc_counter.h"
#include "host/audio_block.h"
#include "in_process_fixture.h"
#include "ostrel/editor_definition.h"
#include "ostrel/faceplate.h"
#include "ostrel/params.h"
#include "support/pixel_match.h"
#include "support/view_fixture.h"

namespace ostrel_test {
namespace view_in_plugin_test {

using orvane::core::Image;
using ostrel::Param;
using ostrel::faceplate::ControlSlot;
using Names = std::vector<std::string>;

// The real plug-in with a view over its editor state, drawn on Ostrel's faceplate.
class ViewInPlugin : public InProcessTest {
 protected:
  orvane::editor::view_test::ViewDriver driver() {
    return orvane::editor::view_test::ViewDriver(editor(), ostrel::faceplate_raster());
  }
  float value_of(Param param) { return editor().model().value(ostrel::index(param)); }
};

orvane::core::Point centre(ControlSlot slot) {
  return orvane::editor::view_test::centre(ostrel::faceplate::CONTROLS[ostrel::faceplate::id(slot)]);
}

uint32_t pixel(const Image& frame, float x, float y) {
  return frame.words()[static_cast<size_t>(y) * frame.width() + static_cast<size_t>(x)];
}

TEST_F(ViewInPlugin, KnobDragReachesTheHostAsOneGestureWithoutAudioAllocations) {
  activate();
  start_processing();
  auto view = driver();
  orvane::editor::view_test::drag_up_100(view, centre(ControlSlot::Gain), 1000);

  orvane::host::AudioBlock block(2, 2, 64);
  const uint64_t before = orvane::host::audio_allocations() + orvane::host::audio_frees();
  audio.run([&] { plugin->process(plugin, &block.process(64)); });
  EXPECT_EQ(orvane::host::audio_allocations() + orvane::host::audio_frees(), before);

  const auto events = out_events(block.out_events);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events.front().type, abi::CLAP_EVENT_PARAM_GESTURE_BEGIN);
  EXPECT_EQ(events.back().type, abi::CLAP_EVENT_PARAM_GESTURE_END);
  for (const auto& e : events) EXPECT_EQ(e.id, 1u) << "Gain's id";
  const double expected[] = {2.0, 6.0, 10.0};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i + 1].type, abi::CLAP_EVENT_PARAM_VALUE);
    EXPECT_NEAR(events[i + 1].value, expected[i], 1e-4);
  }
}

TEST_F(ViewInPlugin, HostAutomationRedrawsExactlyTheControlsBoundToIt) {
  activate();
  start_processing();
  auto view = driver();
  view.render();
  struct Row {
    Param param;
    float value;
    Names redrawn;
  } rows[] = {
      {Param::Decay, 900.0f, {"decay"}},
      {Param::BitDepth, 8.0f, {"bit_depth", "display"}},
      {Param::AutoGain, 1.0f, {"auto_gain", "decay", "detect", "display", "gain"}},
      {Param::Stereo, 0.0f, {"stereo"}},
      {Param::Gain, 6.0f, {"display", "gain"}},
      {Param::Detect, 0.0f, {"detect"}},
  };
  orvane::host::AudioBlock block(2, 2, 64);
  double t = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(ostrel::PARAMS[ostrel::index(row.param)].name);
    block.in_events.clear();
    block.in_events.push_value(5, ostrel::PARAMS[ostrel::index(row.param)].id, row.value);
    audio.run([&] { plugin->process(plugin, &block.process(64)); });
    view.tick(t += 16);
    EXPECT_EQ(value_of(row.param), row.value);
    EXPECT_EQ(view.render(), row.redrawn);
  }
}

TEST_F(ViewInPlugin, HostIndicationRedrawsOnlyTheControlItChanges) {
  const auto& indication = ext<abi::clap_plugin_param_indication>(abi::CLAP_EXT_PARAM_INDICATION);
  EXPECT_EQ(&ext<abi::clap_plugin_param_indication>(abi::CLAP_EXT_PARAM_INDICATION_COMPAT), &indication);
  auto view = driver();
  view.render();
  const Image plain = view.frame;
  const abi::clap_color red{255, 255, 48, 96};
  const abi::clap_color blue{255, 40, 90, 255};
  const orvane::core::Rect& mix = ostrel::faceplate::CONTROLS[ostrel::faceplate::id(ControlSlot::Mix)].rect;
  const float radius = mix.w / 20.0f;
  auto dot = [&] { return pixel(view.frame, mix.x + mix.w - radius - 1.0f, mix.y + radius + 1.0f) & 0xFFFFFF; };
  const uint32_t no_dot = pixel(plain, mix.x + mix.w - radius - 1.0f, mix.y + radius + 1.0f) & 0xFFFFFF;

  struct Row {
    const char* what;
    std::function<void()> call;
    Names redrawn;
    uint32_t mix_dot;
  };
  using abi::CLAP_PARAM_INDICATION_AUTOMATION_NONE;
  using abi::CLAP_PARAM_INDICATION_AUTOMATION_PLAYING;
  using abi::CLAP_PARAM_INDICATION_AUTOMATION_RECORDING;
  const Row rows[] = {
      {"gain automation playing",
       [&] { indication.set_automation(plugin, 1, CLAP_PARAM_INDICATION_AUTOMATION_PLAYING, &red); }, {"gain"}, no_dot},
      {"mix mapped, no colour", [&] { indication.set_mapping(plugin, 7, true, nullptr, "K1", "Knob 1"); }, {"mix"},
       0xE0E0E0},
      {"mix automation over its mapping",
       [&] { indication.set_automation(plugin, 7, CLAP_PARAM_INDICATION_AUTOMATION_RECORDING, &blue); }, {"mix"},
       0x285AFF},
      {"mix automation gone, mapping again",
       [&] { indication.set_automation(plugin, 7, CLAP_PARAM_INDICATION_AUTOMATION_NONE, &blue); }, {"mix"}, 0xE0E0E0},
      {"an id the table lacks", [&] { indication.set_mapping(plugin, 99, true, &red, nullptr, nullptr); }, {}, 0xE0E0E0},
      {"mix unmapped", [&] { indication.set_mapping(plugin, 7, false, nullptr, nullptr, nullptr); }, {"mix"}, no_dot},
      {"gain automation gone",
       [&] { indication.set_automation(plugin, 1, CLAP_PARAM_INDICATION_AUTOMATION_NONE, nullptr); }, {"gain"}, no_dot},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.call();
    EXPECT_EQ(view.render(), row.redrawn);
    EXPECT_EQ(dot(), row.mix_dot);
  }
  // A control redrawn into a damaged rectangle may sample its rotated sprite a shade apart
  // from the first frame.
  EXPECT_TRUE(orvane::core::near_images(view.frame, plain, 2))
      << "with no indication nothing on the faceplate changes";
}

// A sine of exactly 100 samples a period, the same floats every period.
float sine(uint64_t n) {
  return std::sin(2.0f * std::numbers::pi_v<float> * (static_cast<float>(n % 100) + 0.5f) / 100.0f);
}

// A view ticking and rendering over the live record while the audio thread processes a sine.
TEST_F(ViewInPlugin, TheAudioThreadAllocatesNothingWithTheLiveViewRunning) {
  activate();
  start_processing();
  auto view = driver();
  orvane::host::AudioBlock block(2, 2, 256);
  const uint64_t before = orvane::host::audio_allocations() + orvane::host::audio_frees();
  uint64_t n = 0;
  for (int b = 0; b < 400; ++b) {
    for (uint32_t i = 0; i < 256; ++i, ++n) block.in(0)[i] = block.in(1)[i] = 0.5f * sine(n);
    audio.run([&] { plugin->process(plugin, &block.process(256)); });
    view.tick(16.0 * b);
    view.render();
  }
  EXPECT_EQ(orvane::host::audio_allocations() + orvane::host::audio_frees(), before);
  EXPECT_EQ(editor().live().scope_captures, 0u) << "Ostrel's faceplate shows no scope";
  EXPECT_GT(n, orvane::bridge::SCOPE_IDLE_FRAMES) << "long enough for the audio side to let the unread scope rest";
}

}  // namespace view_in_plugin_test
}  // namespace ostrel_test
