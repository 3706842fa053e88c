// Gestures on the faceplate through the view into the product's bindings: the values move
// by the knob and lever rules, the edits reach the engine link, and through the real
// plug-in the host hears one gesture with its values. Requests bindings queue are
// performed by the view.

#include <gtest/gtest.h>

#include <functional>

#include "editor/browser/preset_browser.h"
#include "host/alloc_counter.h"
#include "host/audio_block.h"
#include "support/view_fixture.h"

namespace orvane::editor::view_test {
namespace dispatch_test {

using bridge::MessageKind;

// A drag on Gain from its centre, 100 units up in three moves after one inside the threshold.
void drag_gain_up(ViewDriver& driver, double t) {
  driver.send(move(centre(ControlSlot::gain), t));
  driver.send(press(centre(ControlSlot::gain), t + 10));
  for (const float dy : {-2.0f, -20.0f, -60.0f, -100.0f}) {
    t += 10;
    driver.send(move(centre(ControlSlot::gain, 0, dy), t + 10));
  }
  driver.send(release(centre(ControlSlot::gain, 0, -100), t + 20));
}

TEST_F(ViewTest, DragOnAKnobSweepsItsRangeInTwoHundredUnitsAndReachesTheEngine) {
  ViewDriver driver(*state);
  driver.render();
  drag_gain_up(driver, 1000);
  // Each move is a fraction of 200 units of the normalised range: 20, 60, 100 units up.
  const auto messages = sent_for(Param::gain);
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(messages.front().kind, MessageKind::Begin);
  const float expected[] = {2.0f, 6.0f, 10.0f};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(messages[i + 1].kind, MessageKind::Value);
    EXPECT_NEAR(messages[i + 1].plain_value(), expected[i], 1e-4);
  }
  EXPECT_EQ(messages.back().kind, MessageKind::End);
  EXPECT_NEAR(value_of(*state, Param::gain), 10.0f, 1e-4);
  EXPECT_TRUE(state->undo()) << "the drag is one undo step";
  EXPECT_EQ(value_of(*state, Param::gain), 0.0f);
}

TEST_F(ViewTest, ClicksAndTheWheelFollowEachControlsRule) {
  const ostrel::faceplate::ControlSlot stereo = ControlSlot::stereo;
  const model::ParamSpec& bits = ostrel::PARAMS[ostrel::index(Param::bit_depth)];
  // Two clicks on Gain `gap` ms apart, after the host moved it to 12 dB.
  const auto clicks_on_gain = [](double gap) {
    return [gap](ViewDriver& d) {
      d.state.handle_host(binding::HostValue{ostrel::index(Param::gain), 12.0f});
      d.click(centre(ControlSlot::gain), 100);
      d.click(centre(ControlSlot::gain), 100 + gap);
    };
  };
  struct Row {
    const char* name;
    std::function<void(ViewDriver&)> act;
    Param param;
    float expected;
  } rows[] = {
      {"a double click resets Gain to its default", clicks_on_gain(200), Param::gain, 0.0f},
      {"two clicks further apart than 400 ms are no double click", clicks_on_gain(500), Param::gain, 12.0f},
      {"one wheel line moves Gain by 0.01 of its range",
       [](ViewDriver& d) { d.send(wheel(centre(ControlSlot::gain), 1.0f, 100)); }, Param::gain, 0.2f},
      {"one wheel line moves Bit Depth by 0.01 of its skewed sweep",
       [](ViewDriver& d) { d.send(wheel(centre(ControlSlot::bit_depth), 1.0f, 100)); }, Param::bit_depth,
       bits.denormalize(bits.normalize(bits.default_value) + 0.01f)},
      {"a click at the lever's foot puts Stereo on Mono",
       [&](ViewDriver& d) { d.click(centre(stereo, 0, 22), 100); }, Param::stereo, 0.0f},
      {"a click at the lever's middle puts Stereo on Separate",
       [&](ViewDriver& d) {
         d.click(centre(stereo, 0, 22), 100);
         d.click(centre(stereo), 1000);
       },
       Param::stereo, 1.0f},
      {"a click at the lever's top puts Stereo back on Linked",
       [&](ViewDriver& d) {
         d.click(centre(stereo), 100);
         d.click(centre(stereo, 0, -22), 1000);
       },
       Param::stereo, 2.0f},
      {"a click on the Auto Gain key turns it on",
       [](ViewDriver& d) { d.click(centre(ControlSlot::auto_gain), 100); }, Param::auto_gain, 1.0f},
      {"a click on the display changes nothing",
       [](ViewDriver& d) { d.click(centre(ControlSlot::display), 100); }, Param::mix, 100.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto fresh = ostrel::state(std::make_unique<test_support::RecordingLink>(sent, host));
    ViewDriver driver(*fresh);
    row.act(driver);
    EXPECT_NEAR(value_of(*fresh, row.param), row.expected, 1e-5);
  }
}

// A panel a product could open from a control, recording nothing: enough to see a request
// performed.
struct QuietPanel final : Panel {
  core::Rect rect() const override { return {10, 10, 100, 40}; }
  void draw(const core::Pixels&, const core::Transform&) override {}
  core::CursorShape cursor(core::Point) const override { return core::CursorShape::arrow; }
  Reply input(const core::RawInput&, EditorState&) override { return {}; }
};

TEST_F(ViewTest, RequestsQueuedByBindingsArePerformedAfterTheirEvents) {
  ViewDriver driver(*state);
  state->add_panel_factory(ostrel::faceplate::id(ControlSlot::mix),
                           [](const EditorState&) { return std::make_unique<QuietPanel>(); });
  using Kind = binding::ViewRequestKind;
  struct Row {
    const char* name;
    binding::ViewRequest request;
    size_t panels;
    std::optional<std::string> notice;
  } rows[] = {
      {"a control panel without a factory", {.kind = Kind::open_control_panel, .control = 0}, 0, std::nullopt},
      {"a preset step without a store", {.kind = Kind::step_preset, .direction = 1}, 0, "No presets yet"},
      {"a kind from a newer framework", {.kind = static_cast<Kind>(42)}, 0, std::nullopt},
      {"the control panel of Mix", {.kind = Kind::open_control_panel, .control = 5}, 1, std::nullopt},
      {"the value menu of Stereo",
       {.kind = Kind::open_menu, .control = ostrel::faceplate::id(ControlSlot::stereo), .param = ostrel::index(Param::stereo)},
       2, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    state->preset().clear_notice();
    state->view_requests().push_back(row.request);
    driver.tick(100);
    EXPECT_TRUE(state->view_requests().empty());
    EXPECT_EQ(driver.view.panel_count(), row.panels);
    EXPECT_EQ(state->preset().notice(), row.notice);
  }

  state->view_requests().push_back({.kind = Kind::init});
  state->handle_host(binding::HostValue{ostrel::index(Param::mix), 20.0f});
  driver.send(key(core::Key::Tag::Escape, 200));
  driver.tick(300);
  EXPECT_EQ(value_of(*state, Param::mix), 100.0f) << "init puts every parameter at its default";
}

TEST(SaveAsPlace, CentredAndEightUnitsInsideTheFaceplate) {
  struct Row {
    core::Size surface;
    core::Rect expected;
  } rows[] = {
      {{1290, 150}, {385, 8, 520, 134}},
      {{1000, 800}, {240, 240, 520, 320}},
      {{301, 151}, {8, 8, 285, 135}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.surface.w << " x " << row.surface.h);
    EXPECT_EQ(browser_rect(row.surface), row.expected);
  }
  const core::Rect unknown = browser_rect({NAN, NAN});
  EXPECT_EQ(unknown.w, 520.0f);
  EXPECT_EQ(unknown.h, 320.0f);
}

TEST_F(ViewInPlugin, KnobDragReachesTheHostAsOneGestureWithoutAudioAllocations) {
  activate();
  start_processing();
  ViewDriver driver(editor());
  drag_gain_up(driver, 1000);

  host::AudioBlock block(2, 2, 64);
  const uint64_t before = host::audio_allocations() + host::audio_frees();
  audio.run([&] { plugin->process(plugin, &block.process(64)); });
  EXPECT_EQ(host::audio_allocations() + host::audio_frees(), before);

  const auto events = ostrel_test::out_events(block.out_events);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events.front().type, ostrel_test::abi::CLAP_EVENT_PARAM_GESTURE_BEGIN);
  EXPECT_EQ(events.back().type, ostrel_test::abi::CLAP_EVENT_PARAM_GESTURE_END);
  for (const auto& e : events) EXPECT_EQ(e.id, 1u) << "Gain's id";
  const double expected[] = {2.0, 6.0, 10.0};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i + 1].type, ostrel_test::abi::CLAP_EVENT_PARAM_VALUE);
    EXPECT_NEAR(events[i + 1].value, expected[i], 1e-4);
  }
}

}  // namespace dispatch_test
}  // namespace orvane::editor::view_test
