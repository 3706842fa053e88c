// Gestures on the faceplate through the view into the framework's bindings: the values move
// by the knob and lever rules and the edits reach the engine link. Requests bindings queue
// are performed by the view.

#include <gtest/gtest.h>

#include <functional>

#include "support/view_fixture.h"

namespace orvane::editor::view_test {
namespace dispatch_test {

using bridge::MessageKind;

TEST_F(ViewTest, DragOnAKnobSweepsItsRangeInTwoHundredUnitsAndReachesTheEngine) {
  ViewDriver driver(*state);
  driver.render();
  drag_up_100(driver, centre(ControlSlot::Level), 1000);
  // Each move is a fraction of 200 units of the normalised range: 20, 60, 100 units up.
  const auto messages = sent_for(Param::Level);
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(messages.front().kind, MessageKind::Begin);
  const float expected[] = {2.0f, 6.0f, 10.0f};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(messages[i + 1].kind, MessageKind::Value);
    EXPECT_NEAR(messages[i + 1].plain_value(), expected[i], 1e-4);
  }
  EXPECT_EQ(messages.back().kind, MessageKind::End);
  EXPECT_NEAR(value_of(*state, Param::Level), 10.0f, 1e-4);
  EXPECT_TRUE(state->undo()) << "the drag is one undo step";
  EXPECT_EQ(value_of(*state, Param::Level), 0.0f);
}

TEST_F(ViewTest, ClicksAndTheWheelFollowEachControlsRule) {
  const ControlSlot route = ControlSlot::Route;
  const model::ParamSpec& detail = test_layout::PARAMS[test_layout::index(Param::Detail)];
  // Two clicks on Level `gap` ms apart, after the host moved it to 12 dB.
  const auto clicks_on_level = [](double gap) {
    return [gap](ViewDriver& d) {
      d.state.handle_host(binding::HostValue{test_layout::index(Param::Level), 12.0f});
      d.click(centre(ControlSlot::Level), 100);
      d.click(centre(ControlSlot::Level), 100 + gap);
    };
  };
  struct Row {
    const char* name;
    std::function<void(ViewDriver&)> act;
    Param param;
    float expected;
  } rows[] = {
      {"a double click resets Level to its default", clicks_on_level(200), Param::Level, 0.0f},
      {"two clicks further apart than 400 ms are no double click", clicks_on_level(500), Param::Level, 12.0f},
      {"one wheel line moves Level by 0.01 of its range",
       [](ViewDriver& d) { d.send(wheel(centre(ControlSlot::Level), 1.0f, 100)); }, Param::Level, 0.2f},
      {"one wheel line moves Detail by 0.01 of its skewed sweep",
       [](ViewDriver& d) { d.send(wheel(centre(ControlSlot::Detail), 1.0f, 100)); }, Param::Detail,
       detail.denormalize(detail.normalize(detail.default_value) + 0.01f)},
      {"a click at the lever's foot puts Route on Single",
       [&](ViewDriver& d) { d.click(centre(route, 0, 22), 100); }, Param::Route, 0.0f},
      {"a click at the lever's middle puts Route on Split",
       [&](ViewDriver& d) {
         d.click(centre(route, 0, 22), 100);
         d.click(centre(route), 1000);
       },
       Param::Route, 1.0f},
      {"a click at the lever's top puts Route back on Joined",
       [&](ViewDriver& d) {
         d.click(centre(route), 100);
         d.click(centre(route, 0, -22), 1000);
       },
       Param::Route, 2.0f},
      {"a click on the Hold key turns it on",
       [](ViewDriver& d) { d.click(centre(ControlSlot::Hold), 100); }, Param::Hold, 1.0f},
      {"a click on the display changes nothing",
       [](ViewDriver& d) { d.click(centre(ControlSlot::Graph), 100); }, Param::Mix, 100.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto fresh = fresh_state();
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
  core::CursorShape cursor(core::Point) const override { return core::CursorShape::Arrow; }
  Reply input(const core::RawInput&, EditorState&) override { return {}; }
};

TEST_F(ViewTest, RequestsQueuedByBindingsArePerformedAfterTheirEvents) {
  ViewDriver driver(*state);
  state->add_panel_factory(test_layout::id(ControlSlot::Mix),
                           [](const EditorState&) { return std::make_unique<QuietPanel>(); });
  using Kind = binding::ViewRequestKind;
  struct Row {
    const char* name;
    binding::ViewRequest request;
    size_t panels;
    std::optional<std::string> notice;
  } rows[] = {
      {"a control panel without a factory", {.kind = Kind::OpenControlPanel, .control = 0}, 0, std::nullopt},
      {"a preset step without a store", {.kind = Kind::StepPreset, .direction = 1}, 0, "No presets yet"},
      {"a kind from a newer framework", {.kind = static_cast<Kind>(42)}, 0, std::nullopt},
      {"the control panel of Mix",
       {.kind = Kind::OpenControlPanel, .control = test_layout::id(ControlSlot::Mix)}, 1, std::nullopt},
      {"the value menu of Route",
       {.kind = Kind::OpenMenu,
        .control = test_layout::id(ControlSlot::Route),
        .param = test_layout::index(Param::Route)},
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

  state->view_requests().push_back({.kind = Kind::Init});
  state->handle_host(binding::HostValue{test_layout::index(Param::Mix), 20.0f});
  driver.send(key(core::Key::Tag::Escape, 200));
  driver.tick(300);
  EXPECT_EQ(value_of(*state, Param::Mix), 100.0f) << "init puts every parameter at its default";
}

}  // namespace dispatch_test
}  // namespace orvane::editor::view_test
